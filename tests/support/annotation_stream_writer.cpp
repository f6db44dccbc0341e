#include "tests/support/annotation_stream_writer.h"

#include <algorithm>

#include "tests/support/spec_stream_writer.h"

namespace rivu_test {

namespace {

// The set stream with the entry's early type and linked attribute, and the
// early type of the object that attribute leads to.
std::vector<std::uint8_t> WriteSetStream(const std::string& setClass, bool littleEndian,
                                         const char* entryEarly, const char* entryAttribute,
                                         const char* targetEarly)
{
    // The form whose data objects carry link groups in Part 2.
    SpecStreamWriter w(SpecKind::OSMX, 25, littleEndian, "CNEXTINFOS");
    w.objectCount = 6;
    const auto data = [&](const char* late, const char* early, std::int32_t id,
                          const char* attribute, const std::string& className) {
        return w.DataBlock(late, early, id, {w.DataAttribute(attribute, className)});
    };
    const auto linking = [&](const std::vector<std::int32_t>& targets) {
        SpecBytes record = w.NewBytes();
        record.Int(0).Int(0);
        record.Int(1).Int(static_cast<std::int32_t>(targets.size()));
        for (const std::int32_t target : targets) {
            record.ShortReference(MakeSpecUuid(static_cast<std::uint8_t>(target)), target)
                .Int(target);
        }
        return record.Take();
    };
    const auto object = [&](std::int32_t id, const char* early) {
        SpecStreamWriter::Block block;
        block.id = id;
        block.earlyType = early;
        block.lateType = early;
        return w.ObjectBlock(block);
    };
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return w.Build(
        {data("f4a2d38f3ddc11d3a929006094b99c4b", "CATTPSSet", 1, "SetBloc", setClass),
         data("f4a2d3943ddc11d3a929006094b99c4b", entryEarly, 2, entryAttribute,
              "CATIAReleaseBloc"),
         object(3, targetEarly), object(4, "DrwParent"), object(5, "DrwView"),
         data("c0074552099b11d6be990003479ec69d", "CATTPSCapture", 6, "CacheCam",
              "CATTPSCameraCache")},
        {linking({2, 6}), linking({3}), w.ObjectLines({4}, {}), w.ObjectLines({5}, {}),
         w.ObjectLines({}, {}), linking({2})},
        {none.Data(), none.Data(), none.Data(), none.Data(), none.Data(), none.Data()});
}

}  // namespace

std::vector<std::uint8_t> WriteAnnotationSetStream(const std::string& setClass, bool littleEndian)
{
    return WriteSetStream(setClass, littleEndian, "CATTPSText", "AnnotBloc", "DrwText");
}

std::vector<std::uint8_t> WriteLinkedAnnotationSetStream(const char* entryEarly,
                                                         const char* entryAttribute,
                                                         const char* targetEarly)
{
    return WriteSetStream("CATTPSSetData", true, entryEarly, entryAttribute, targetEarly);
}

}  // namespace rivu_test

namespace rivu_test {

std::vector<std::uint8_t> WriteConstructionSetStream(bool littleEndian)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, littleEndian, "CNEXTINFOS");
    w.objectCount = 3;
    SpecBytes links = w.NewBytes();
    links.Int(0).Int(0).Int(1).Int(2);
    for (const std::int32_t target : {2, 3})
        links.ShortReference(MakeSpecUuid(static_cast<std::uint8_t>(target)), target).Int(target);
    SpecBytes position = w.NewBytes();
    position.Int(3).Byte(0).Real(0.001).Real(0.002).Real(0.003);
    const auto construction = [&](std::int32_t id, const char* late,
                                  std::vector<std::vector<std::uint8_t>> attributes) {
        SpecStreamWriter::Block block;
        block.id = id;
        block.earlyType = late;
        block.lateType = late;
        block.attributes = std::move(attributes);
        return w.ObjectBlock(block);
    };
    // The set counts as usable when its second integer list starts with 1;
    // the writer's sample lists are (5, 6).
    std::vector<std::uint8_t> setBloc = w.DataAttribute("SetBloc", "CATTPSSetData");
    SpecBytes sample = w.NewBytes();
    sample.Int(2).Int(5).Int(6);
    SpecBytes usable = w.NewBytes();
    usable.Int(2).Int(1).Int(6);
    const auto found =
        std::search(setBloc.begin(), setBloc.end(), sample.Data().begin(), sample.Data().end());
    const auto second =
        found == setBloc.end()
            ? setBloc.end()
            : std::search(found + 1, setBloc.end(), sample.Data().begin(), sample.Data().end());
    if (second != setBloc.end() && usable.Size() == sample.Size())
        std::copy(usable.Data().begin(), usable.Data().end(), second);
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return w.Build(
        {w.DataBlock("f4a2d38f3ddc11d3a929006094b99c4b", "CATTPSSet", 1, {setBloc}),
         construction(2, "TPSCGPoint", {w.Attribute("Position", 1, 0x20, 7, position.Data())}),
         construction(3, "TPSCGCurve", {})},
        {links.Take(), w.ObjectLines({}, {}), w.ObjectLines({}, {})},
        {none.Data(), none.Data(), none.Data()});
}

}  // namespace rivu_test
