// The description of a cylindrical face kept beside its host surface.
#pragma once

// What the tolerance work on holes and shafts needs of a cylindrical face.
struct Cat5FaceReference {
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
    double radius = 0;
    double axis_point[3] = {0, 0, 0};
    double axis_dir[3] = {0, 0, 0};
    double foot[3] = {0, 0, 0};
    int valid = 0;
};
