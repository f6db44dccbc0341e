// The scene listing of `probe --tree`: each scene of a product's container
// against the product's own structure, instance by instance.
#include "plugin/probe/probe_scenes.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "tests/support/printed_text.h"

namespace {

Kit_SmartPtr<Kit_Component> Component(int32_t id, int32_t kind, const char* name,
                                      const Kit_transfo& placement = Kit_transfo())
{
    return Kit_SmartPtr<Kit_Component>(new Kit_Component(id, kind, Kit_string(name), Kit_string(""),
                                                         Kit_string(name), placement, 0));
}

Kit_transfo At(double x, double y, double z)
{
    Kit_transfo placement;
    placement.SetOrigin(x, y, z);
    return placement;
}

// A container of the product (one instance "Bolt.1" where it was made) and
// one scene that holds the same instance where the scene puts it.
Kit_SmartPtr<Kit_Component> Container(const Kit_transfo& inScene, int hiddenInScene)
{
    Kit_SmartPtr<Kit_Component> container = Component(1, kitComponentContainer, "container");
    Kit_SmartPtr<Kit_Component> product = Component(2, kitComponentPrototype, "Product1");
    product->AddChild(Component(3, kitComponentInstance, "Bolt.1"));
    container->AddChild(product);

    Kit_SmartPtr<Kit_Component> scene = Component(4, kitComponentPrototype, "Scene.1");
    scene->GetInfo()->SetValue(Kit_string("V5ScenePos"), Kit_Val(0));
    scene->GetInfo()->SetValue(Kit_string("SceneMode"), Kit_Val(1));
    Kit_SmartPtr<Kit_Component> moved = Component(5, kitComponentInstance, "Bolt.1", inScene);
    moved->GetInfo()->SetBlankedStatus(hiddenInScene);
    scene->AddChild(moved);
    container->AddChild(scene);
    return container;
}

std::string Listing(const Kit_Component& container)
{
    return rivu_test::PrintedText([&](std::FILE* out) { PrintScenes(container, 0, out); });
}

TEST(ProbeScenes, SaysWhatEachSceneChangesInstanceByInstance)
{
    struct Case {
        Kit_transfo placement;
        int hidden;
        std::string expected;
    };
    for (const Case& c : {Case{At(12.5, -3, 7), 0, "  Bolt.1: placed at (12.5, -3, 7)\n"},
                          Case{At(0, 0, 0), 1, "  Bolt.1: hidden\n"},
                          Case{At(0, 0, 0), 0, "  no change to the structure\n"}}) {
        const std::string listing = Listing(*Container(c.placement, c.hidden));
        EXPECT_EQ(listing, "scene \"Scene.1\": mode 1\n" + c.expected);
    }
}

}  // namespace
