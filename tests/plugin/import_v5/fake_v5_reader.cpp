/*
 * Imitates a V5 reader by building small documents from the path text alone, so no file has to
 * exist. Installing it gives the import driver a factory, and each run of that factory makes a
 * reader that writes its calls to one shared log. Words in the path choose the behaviour:
 * "broken", "kernel" and "undecided" are looked up when the document is opened, "refused" and
 * "twice" when a component is read. Removal takes back the factory and deletes the registered
 * readers.
 */
#include "tests/plugin/import_v5/fake_v5_reader.h"

#include "kit/base/kit_info.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reader_dispatch.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/occt/kit_iw_bridge.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "tests/plugin/import_v5/kit_faces.h"

namespace {

// Opening a document sets the two flags that later component and entity reads depend on, so one
// reader serves one document at a time.
class FakeV5Reader : public Kit_Reader {
public:
    FakeV5Reader(std::shared_ptr<FakeReaderLog> log, int slot) : log_(std::move(log)), slot_(slot)
    {
    }

    Kit_ErrorStatus OpenDocument(const Kit_string& path,
                                 Kit_SmartPtr<Kit_MainDoc>& document) override
    {
        const std::string text = path.c_str();
        log_->calls.push_back("OpenDocument " + std::string(path.FileName().c_str()));
        // The call is already logged here, but the document and both flags are still as they were
        // before. The search covers the whole path, so a folder name can trigger it too.
        if (text.find("broken") != std::string::npos) return kitErrorFileNotExist;
        kernelRefuses_ = text.find("kernel") != std::string::npos;
        undecided_ = text.find("undecided") != std::string::npos;
        document = Kit_MainDoc::Create();
        Kit_SmartPtr<Kit_Component> root;
        // The status can be ignored because both branches of ReadDocument return kitNoError.
        ReadDocument(path, document, root);
        document->SetRootComponent(root);
        return kitNoError;
    }

    Kit_ErrorStatus ReadDocument(const Kit_string& path, Kit_SmartPtr<Kit_MainDoc>& document,
                                 Kit_SmartPtr<Kit_Component>& root) override
    {
        const std::string text = path.c_str();
        // The suffix has 11 characters and must match in case; any other path is read as a single
        // part.
        const bool product = text.size() > 11 && text.substr(text.size() - 11) == ".CATProduct";
        if (!product) {
            root = document->CreatePrototypeComponent(path, Kit_string("Part1"), slot_);
            return kitNoError;
        }
        root = document->CreatePrototypeComponent(path, Kit_string("Product1"), slot_);
        // The part is placed beside the product: "E:/a/x.CATProduct" gives "E:/a/part.CATPart".
        // Without a slash, rfind returns npos, adding 1 wraps to 0, and the folder is empty.
        Kit_SmartPtr<Kit_Component> part = document->CreatePrototypeComponent(
            Kit_string((text.substr(0, text.rfind('/') + 1) + "part.CATPart").c_str()),
            Kit_string("Part1"), slot_);
        part->SetFileRelease(Kit_string("19"));
        // Both instances share the one part prototype: A.1 sits at x = 0 and A.2 at x = 100.
        for (int i = 0; i < 2; ++i) {
            Kit_transfo placement;
            placement.SetOrigin(100.0 * i, 0, 0);
            const std::string name = "A." + std::to_string(i + 1);
            root->AddChild(
                document->CreateInstanceComponent(part, Kit_string(name.c_str()), placement));
        }
        return kitNoError;
    }

    Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                  Kit_SmartPtr<Kit_Node>& root) override
    {
        log_->calls.push_back("ReadComponent " + std::string(component->GetName().c_str()));
        // A part whose geometry the reader refuses, as a damaged stream is,
        // after a warning of no weight.
        if (std::string(component->GetFullPathName().c_str()).find("refused") !=
            std::string::npos) {
            kit_reading_diagnostics().Report(Kit_Severity::Warning, "CGR scene graph", 0, -1,
                                             "a colour reads as black");
            kit_reading_diagnostics().Report(Kit_Severity::Error, "CGM stream", 0, -1,
                                             "its object table does not read");
            return kitErrorUnspecified;
        }
        root = component->CreateGroupNode(Kit_string("PartBody set"));
        // The product root, named "Product1", stops here with an empty group; only "Part1" gets
        // bodies.
        if (std::string(component->GetName().c_str()) != "Part1") return kitNoError;
        // The last argument is the data id, from which ReadNodeEntity later chooses the geometry.
        Kit_SmartPtr<Kit_Node> body = component->CreateBodyNode(Kit_string("Body"), 1);
        if (undecided_) {
            body->SetInfoAttachment(Kit_SmartPtr<Kit_Object>());
            body->GetInfo()->SetBlankedStatus(2);
        }
        root->AddChild(body);
        // A second node for the same body, as a feature and an element
        // holding one result give.
        if (std::string(component->GetFullPathName().c_str()).find("twice") != std::string::npos)
            root->AddChild(component->CreateBodyNode(Kit_string("Same body"), 1));
        // This node has blanked status 1 whatever the path says, while the body above gets status
        // 2 only for an "undecided" path.
        Kit_SmartPtr<Kit_Node> hidden = component->CreateBodyNode(Kit_string("Hidden"), 2);
        hidden->SetInfoAttachment(Kit_SmartPtr<Kit_Object>());
        hidden->GetInfo()->SetBlankedStatus(1);
        root->AddChild(hidden);
        return kitNoError;
    }

    void ReadNodeEntity(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity) override
    {
        log_->calls.push_back("ReadNodeEntity " + std::to_string(node.GetDataId()));
        // Only id 1 is refused, so the hidden body, id 2, still gets its face.
        if (kernelRefuses_ && node.GetDataId() == 1) {
            // The body's curve is one the kernel bridge does not take.
            Kit_tab<Kit_pnt> points;
            // 27 points with two end knots of multiplicity 27 make one span of degree 26: 54 knots
            // = 27 + 26 + 1. OCCT allows B-spline curves up to degree 25. The conversion's result
            // is dropped, as the call is made only to provoke the refusal.
            for (int i = 0; i < 27; ++i) points.push_back(Kit_pnt(i, 0, 0));
            Kit_tab<std::uint8_t> ends;
            ends.push_back(27);
            ends.push_back(27);
            Kit_tab<double> knots;
            knots.push_back(0);
            knots.push_back(1);
            kit_iw_nurbs_curve_to_kernel(Kit_NurbsCurve::create(26, knots, ends, points, {}));
            entity.Clear();
            return;
        }
        // The face depends on the id alone, with 100 for id 1 and 200 for id 2, so two nodes with
        // id 1 get equal geometry.
        entity = BuildSquareFace(10, 100 * node.GetDataId()).body;
    }

    void ReadNodeObject(Kit_Node&, Kit_SmartPtr<Kit_Object>& object) override { object.Clear(); }

    Kit_ErrorStatus EndComponent(const Kit_SmartPtr<Kit_Component>& component) override
    {
        log_->calls.push_back("EndComponent " + std::string(component->GetName().c_str()));
        return kitNoError;
    }
    int ReservedHook() override { return 0; }
    void EndDocument() override { log_->calls.push_back("EndDocument"); }

private:
    std::shared_ptr<FakeReaderLog> log_;
    int slot_;
    bool kernelRefuses_ = false;
    bool undecided_ = false;
};

struct FactoryState {
    std::shared_ptr<FakeReaderLog> log;
};

// Holds the log where the factory can reach it, as that lambda captures nothing.
FactoryState& factory_state()
{
    static FactoryState state;
    return state;
}

}  // namespace

void RegisterFakeV5Reader(std::shared_ptr<FakeReaderLog> log)
{
    // V5 containers of every kind are family 10.
    const int slot = kit_reader_slot_from_family(10);
    // Once registered, the reader belongs to the registry; if registration is refused, it is still
    // owned here and is deleted.
    auto* reader = new FakeV5Reader(log, slot);
    if (!kit_register_reader(slot, reader)) delete reader;
}

// Each call starts a new, empty log. The factory looks the log up when it runs, so readers made
// later write to the newest one.
std::shared_ptr<FakeReaderLog> InstallFakeV5Reader()
{
    factory_state().log = std::make_shared<FakeReaderLog>();
    cat5_SetReaderFactory([] { RegisterFakeV5Reader(factory_state().log); });
    return factory_state().log;
}

// Readers hold their own share of the log, so it can be released here before they are deleted, and
// a test that kept the pointer can still read the calls.
void RemoveFakeV5Reader()
{
    cat5_SetReaderFactory(nullptr);
    factory_state().log.reset();
    kit_delete_registered_readers();
}
