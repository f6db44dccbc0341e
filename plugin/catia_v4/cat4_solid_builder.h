// The exact-solid import of a V4 solid: its boundary representation walked
// through the plug-in, every shell, face, loop, edge and vertex numbered
// once, the relations between them with their senses, and one host
// solid-import geometry record per entity, handed to the host's solid
// import body by body.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/host/host_records.h"
#include "platform/host/host_solids.h"
#include "plugin/catia_v4/cat4_bspline.h"

// A vertex named by a loop, a coedge of it and an end of the coedge's edge
// curve (false its start, true its end); `vertex` is carried, not compared.
struct Cat4VertexKey {
    int loop = 0;
    int coedge = 0;
    bool end = false;
    int vertex = 0;
};

// Loop, then coedge, then end flag (false first).
bool cat4_VertexKeyLess(const Cat4VertexKey& a, const Cat4VertexKey& b);
struct Cat4VertexKeyOrder {
    bool operator()(const Cat4VertexKey& a, const Cat4VertexKey& b) const
    {
        return cat4_VertexKeyLess(a, b);
    }
};

// Rewrites a key in place to name its vertex by the smallest loop that
// passes through it: the walk goes round the vertex from loop to loop
// through the partner coedges until it is back where it began, and the
// vertex takes the smallest key met. Both ends of a closed edge curve so
// name one vertex, also when a loop passes the vertex twice.
void cat4_CanonicalVertexKey(Cat4VertexKey* key);

// An edge as the first of its coedges made it.
struct Cat4EdgeRecord {
    int edge = 0;
    int start = 0;
    int end = 0;
    bool split = false;
    // One edge per segment of a curve of several segments, in curve order.
    std::vector<int> sub_edges;
};

// A point of an edge curve and the tangent there.
struct Cat4CurveEnd {
    double point[3] = {0, 0, 0};
    double tangent[3] = {0, 0, 0};
};

// The tables of one body as the host receives them.
struct Cat4SolidTables {
    std::vector<std::int32_t> kinds;
    std::vector<std::int32_t> parents;
    std::vector<std::int32_t> children;
    std::vector<std::int32_t> senses;
    std::vector<sld_geom_struct> geom;
};

// Called with the tables of every body just before they go to the host.
using Cat4SolidBodyObserver = std::function<void(const Cat4SolidTables&)>;
void cat4_SetSolidBodyObserver(Cat4SolidBodyObserver observer);

class CCat4SolidBuilder {
public:
    explicit CCat4SolidBuilder(double unit = 1.0);
    CCat4SolidBuilder(const CCat4SolidBuilder&) = delete;
    CCat4SolidBuilder& operator=(const CCat4SolidBuilder&) = delete;

    // Every body of the solid to the host's solid import, in the host's
    // current colour set to `colour` meanwhile. 0 when the last body was
    // made (or there is none), -1 when the host refused it.
    int ImportSolid(int entity, std::uint8_t colour, double unit, int repair);

    // Steps of the walk of the current body.
    void BuildBody();
    void AddFace(int face);
    void AddLoop(int loop);
    void AddEdge(int coedge, int sense);
    void ClearTables();

    // The conversion of one surface entity into a face record (a plane or a
    // parametric surface; any other type leaves the record unused) and of
    // one curve entity into an edge record with the curve's ends (a line, a
    // single-segment curve, a circle or a conic). `box` is the face's
    // parameter box. True when the ends were computed.
    void ConvertSurface(int entity, int record, int direction, const Cat4FaceBox& box);
    bool ConvertCurve(int entity, int record, Cat4CurveEnd* start, Cat4CurveEnd* end);

    // A new entry of the tables (an all-zero record); its index.
    int AddEntry(std::int32_t kind);

    const Cat4SolidTables& tables() const { return t_; }
    double unit() const { return unit_; }

private:
    struct Segment {
        int order = 0;
        std::vector<double> coefficients;  // order x (x, y, z), constant term first
    };
    struct CurveData {
        int first = 0;
        int last = 0;
        double t0 = 0;
        double t1 = 1;
        std::vector<Segment> segments;  // every record, from segment 1
    };

    void Relate(int parent, int child, int sense);
    int VertexAt(int coedge, bool end, const double point[3], bool is_line);
    int NewVertex(const double point[3]);
    void FaceBoxes();
    bool ReadCurveData(CurveData* out) const;
    bool ConvertCurrentCurve(int entity, int record);

    // Conversions of the current data block into `record`.
    void MakePlane(int record, int direction);
    void MakePatchSurface(int record, int direction, const Cat4FaceBox& box);
    bool MakeLine(int record);
    bool MakeCircle(int record);
    bool MakeSplineEdge(int record);
    void MakeSegmentedEdge(const CurveData& curve);
    bool MakeConicEdge(int entity, int type, int record);
    bool SplineEnds(const ent& spline, double t0, double t1);
    void StoreSldCurve(int record, const ent& spline);

    double unit_ = 1.0;
    int entity_ = 0;
    int body_count_ = 0;
    int body_ = 0;
    int status_ = 0;
    int type_ = 0;
    int subtype_ = 0;
    int repair_ = 0;

    Cat4SolidTables t_;
    Cat4BlockList blocks_;
    std::vector<Cat4FaceBox> face_boxes_;

    int face_count_ = 0;
    int face_ = 0;
    int face_index_ = 0;
    int face_dir_ = 1;

    std::map<Cat4VertexKey, int, Cat4VertexKeyOrder> vertices_;
    // Vertices made by an edge whose ends were not known: the next edge
    // that reaches them with known ends places them.
    std::map<int, bool> unplaced_;
    std::map<int, Cat4EdgeRecord> edges_;

    int loop_ = 0;
    int loop_index_ = 0;
    int coedge_ = 0;
    int sense_ = 0;
    Cat4EdgeRecord edge_;
    std::vector<double> block_;
    Cat4CurveEnd start_;
    Cat4CurveEnd end_;
    bool ends_known_ = false;
};
