// Axis systems and planes met while a CATIA document is translated: stored
// under their names in two process-wide tables, then created in one go when
// the document has been read.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_records.h"

struct StoredAxis {
    std::string name;
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double y[3] = {0, 1, 0};
    double z[3] = {0, 0, 1};
    int create = 1;
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
};

struct StoredPlane {
    std::string name;
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double y[3] = {0, 1, 0};
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
};

struct AxisPlaneState {
    std::vector<StoredAxis> axes;
    // Stored name -> (axes stored under it, position of the first).
    std::map<std::string, std::pair<int, std::size_t>> names;
    std::vector<StoredPlane> planes;

    void reset() { *this = AxisPlaneState(); }
};

AxisPlaneState& axis_plane_state();

// Longest stored axis name.
constexpr std::size_t kAxisNameMax = 40;

void mc_AxisAdd(const char* name, const double origin[3], const double x[3], const double y[3],
                const double z[3], unsigned char colour, int level, bool hidden);
void mc_PlaneAdd(const char* name, const double origin[3], const double x[3], const double y[3],
                 unsigned char colour, int level, bool hidden);
void mc_AxisClear();
void mc_PlaneClear();
void mc_CreateAllAxis(int level, unsigned char colour, double size, bool geometry);
void mc_AxisCreate(const StoredAxis& axis, double size, bool geometry);
// The square outline of side `size` centred on the origin; every line made
// is appended to `made` when given.
void mc_PlaneCreate(const double origin[3], const double x[3], const double y[3],
                    unsigned char colour, int level, bool hidden, double size,
                    std::vector<db_list_ent_type*>* made);
void mc_PlaneCreateAll(double size);
