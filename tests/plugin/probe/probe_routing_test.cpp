// The run listing of `probe --tree`, over runs read from spec objects: its
// segments and, for each end of an open run, the part it routes or why
// none is known.
#include "plugin/probe/probe_routing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/assembly/g5r_routable_model.h"
#include "kit/assembly/g5r_routable_reader.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/printed_text.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

constexpr char kRoutable[] = "CATRoutable.feat";
constexpr char kProduct[] = "ProductModel.feat";

std::string Printed(int depth)
{
    return rivu_test::PrintedText([&](std::FILE* file) { PrintRoutingRuns(depth, file); });
}

class ProbeRouting : public ::testing::Test {
protected:
    ProbeRouting()
    {
        g5r_routable_state().reset();
        g5r_product_spec_state().reset();
    }
    ~ProbeRouting() override
    {
        g5r_routable_state().reset();
        g5r_product_spec_state().reset();
        kit_reading_diagnostics().Clear();
    }

    // Nodes 0..n joined by n segments of one round section of diameter 20
    // (a ring joins the last segment to node 0); the run shown as tube.
    g5r_SpecObject& Run(int n, bool ring)
    {
        g5r_SpecObject& diameter = store.Add();
        AddAttribute(diameter, "value", SpecReal(20));
        g5r_SpecObject& section = store.Add(kRoutable, 25);
        AddAttribute(section, "CATRouOutsideDiameter", SpecLink(diameter));
        const int count = ring ? n : n + 1;
        for (int i = 0; i < count; ++i) nodes.push_back(&store.Add());
        std::vector<g5r_SpecObject*> segments;
        for (int i = 0; i < n; ++i) segments.push_back(&store.Add());
        std::vector<g5r_SpecValue> links;
        for (int i = 0; i < n; ++i) {
            AddAttribute(*segments[i], "Node1", SpecLink(*nodes[i]));
            AddAttribute(*segments[i], "Node2", SpecLink(*nodes[(i + 1) % count]));
            AddAttribute(*segments[i], "Section", SpecLink(section));
            links.push_back(SpecLink(*segments[i]));
        }
        for (int i = 0; i < count; ++i) {
            if (i > 0 || ring)
                AddAttribute(*nodes[i], "Segment1", SpecLink(*segments[(i + n - 1) % n]));
            if (i < n) AddAttribute(*nodes[i], "Segment2", SpecLink(*segments[i]));
        }
        g5r_SpecObject& run = store.Add();
        rivu_test::SetName(run, "Run-001");
        rivu_test::AddAttributeValues(run, "HasSegments", std::move(links));
        AddAttribute(run, "VisuMode", SpecInt(2));
        return run;
    }
    // A connector placing the node, owned by the owner when one is given.
    g5r_SpecObject& Connector(g5r_SpecObject& node, g5r_SpecObject* owner)
    {
        g5r_SpecObject& connector = store.Add(kRoutable, 10);
        AddAttribute(connector, "FromNode", SpecLink(node));
        if (owner != nullptr) rivu_test::SetOwners(connector, {4, owner->objectId});
        return connector;
    }
    void Read(const g5r_SpecObject& run)
    {
        g5r_routable_create_registries();
        g5r_routable_read_runs(g5r_routable_state().runs, {run.objectId});
    }

    rivu_test::SpecObjectStore store;
    std::vector<g5r_SpecObject*> nodes;
};

}  // namespace

TEST_F(ProbeRouting, OpenRunNamesThePartEachEndRoutes)
{
    g5r_SpecObject& flange = store.Add(kProduct, 2);
    AddAttribute(flange, "_InstanceName", SpecText("Flange.1"));
    g5r_SpecObject& loose = store.Add(kRoutable, 3);
    g5r_SpecObject& run = Run(2, false);
    const g5r_SpecObject& first = Connector(*nodes[0], &flange);
    const g5r_SpecObject& unowned = Connector(*nodes[2], &loose);
    Read(run);

    const std::string n0 = std::to_string(nodes[0]->objectId);
    const std::string n1 = std::to_string(nodes[1]->objectId);
    const std::string n2 = std::to_string(nodes[2]->objectId);
    const std::string text = Printed(1);
    EXPECT_EQ(
        text.rfind(
            "  run " + std::to_string(run.objectId) + " \"Run-001\": tube, open, 2 segments\n", 0),
        0u)
        << text;
    EXPECT_NE(text.find(": node " + n0 + " (no position) -> node " + n1 +
                        " (no position); round, outside diameter 20\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    end node " + n0 + " routes instance \"Flange.1\" (object " +
                        std::to_string(flange.objectId) + ", by connector " +
                        std::to_string(first.objectId) + ")\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    end node " + n2 + ": connector " + std::to_string(unowned.objectId) +
                        " is owned by no product instance, part not resolved\n"),
              std::string::npos)
        << text;
    // The middle node is no end.
    EXPECT_EQ(text.find("end node " + n1), std::string::npos) << text;
}

TEST_F(ProbeRouting, EndWithoutConnectorAndClosedRun)
{
    g5r_SpecObject& open = Run(1, false);
    Read(open);
    std::string text = Printed(0);
    EXPECT_NE(text.find("  end node " + std::to_string(nodes[0]->objectId) +
                        ": no connector, routes no part\n"),
              std::string::npos)
        << text;

    g5r_routable_state().reset();
    nodes.clear();
    g5r_SpecObject& ring = Run(3, true);
    Read(ring);
    text = Printed(0);
    EXPECT_NE(text.find("\"Run-001\": tube, closed, 3 segments\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("end node"), std::string::npos) << text;

    // Nothing read: nothing listed.
    g5r_routable_state().reset();
    EXPECT_EQ(Printed(0), "");
}
