// Seeds for the annotation-set target: streams whose objects are an
// annotation set, a text with its block, a view and a capture, linked as
// an annotation set links them, in several stream forms.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;

std::vector<std::uint8_t> Seed(SpecKind kind, int version, bool little)
{
    SpecStreamWriter w(kind, version, little);
    w.objectCount = 6;
    SpecBytes one = w.NewBytes();
    one.Int(1);
    SpecBytes reals = w.NewBytes();
    reals.Int(2).Byte(0).Real(1.5).Real(-1.0);
    const auto block = [&](std::int32_t id, const char* early, const char* late,
                           std::vector<std::vector<std::uint8_t>> attributes) {
        SpecStreamWriter::Block b;
        b.id = id;
        b.earlyType = early;
        b.lateType = late;
        b.attributes = std::move(attributes);
        return w.ObjectBlock(b);
    };
    const auto set =
        block(1, "CATTPSSet", "CATTPSSet",
              {w.Attribute("SetBloc", 1, 0x20, 7, reals.Data()),
               w.Attribute("SetViewBloc", 2, 0, 24, one.Data()),
               w.Attribute("SetCaptureBloc", 3, 0, 24, one.Data())});
    const auto text = block(2, "CATTPSText", "f4a2d3943ddc11d3a929006094b99c4b",
                            {w.Attribute("AnnotBloc", 1, 0x20, 7, reals.Data()),
                             w.Attribute("TTRSBloc", 2, 0, 24, one.Data())});
    const auto drawingText = block(3, "DrwText", "DrwText", {});
    const auto view = block(4, "CATTPSView", "83ac740f150011d4949b0004ac96129fProjView", {});
    const auto capture = block(5, "CATTPSCapture", "c0074552099b11d6be990003479ec69d",
                               {w.Attribute("CacheCam", 1, 0x20, 7, reals.Data())});
    const auto host = block(6, "DrwView", "DrwView", {});
    const auto line = [&](const char* name, std::int32_t target) {
        SpecBytes bytes = w.NewBytes();
        w.Name(bytes, name);
        bytes.Int(target);
        return bytes.Take();
    };
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return w.Build({set, text, drawingText, view, capture, host},
                   {w.ObjectLines({}, {line("SetBloc", 2), line("SetViewBloc", 4),
                                       line("SetCaptureBloc", 5)}),
                    w.ObjectLines({}, {line("AnnotBloc", 3)}), w.ObjectLines({6}, {}),
                    w.ObjectLines({}, {}), w.ObjectLines({}, {line("Shown", 2)}),
                    w.ObjectLines({}, {})},
                   {none.Data(), none.Data(), none.Data(), none.Data()});
}

}  // namespace

int main(int argc, char** argv)
{
    return WriteSeeds(argc, argv,
                      {Seed(SpecKind::OSMX, 27, true), Seed(SpecKind::OSMX, 21, false),
                       Seed(SpecKind::OSMN, 20, true), Seed(SpecKind::SPEC, 20, true)});
}
