#include "tests/support/drawing_document_writer.h"

#include <algorithm>
#include <utility>

#include "tests/support/spec_stream_writer.h"
#include "tests/support/v5_document_writer.h"

namespace rivu_test {

namespace {

constexpr std::uint8_t kList = 0x20, kText = 18, kLink = 24, kInteger = 28, kReal = 7;

struct Writer {
    SpecStreamWriter w{SpecKind::OSMX, 25, true};
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;
    std::int32_t next = 3;  // 1 is a plain first object, 2 the root

    std::vector<std::uint8_t> Integer(std::int32_t v)
    {
        SpecBytes out = w.NewBytes();
        out.Int(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Real(double v)
    {
        SpecBytes out = w.NewBytes();
        out.Real(v);
        return out.Take();
    }
    std::vector<std::uint8_t> Text(const std::string& text)
    {
        SpecBytes out = w.NewBytes();
        w.Name(out, text);
        return out.Take();
    }
    std::vector<std::uint8_t> LinkLine(const std::string& name,
                                       const std::vector<std::int32_t>& ids, bool list)
    {
        SpecBytes line = w.NewBytes();
        w.Name(line, name);
        if (!list) {
            line.Int(ids.front());
        } else {
            line.Byte(127).Int(0).Int(0).Int(static_cast<std::int32_t>(ids.size()));
            for (std::int32_t id : ids) line.Int(id);
        }
        return line.Take();
    }
    void Object(const SpecStreamWriter::Block& block,
                const std::vector<std::vector<std::uint8_t>>& lines = {})
    {
        blocks.push_back(w.ObjectBlock(block));
        part2.push_back(w.ObjectLines({}, lines));
        part3.push_back(Integer(0));
    }
    // A length or real parameter object, as layout entries and formats link them.
    std::int32_t Parameter(const std::string& name, double value)
    {
        SpecStreamWriter::Block block;
        block.kind = 2;
        block.id = next++;
        block.earlyType = "CkeLiteral";
        block.lateType = name;
        SpecBytes literal = w.NewBytes();
        literal.Int(0).Int(21).Byte(0);
        w.Name(literal, "LENGTH");
        literal.Real(value);
        block.literal = literal.Take();
        Object(block);
        return block.id;
    }
};

// One object whose attributes are single links to parameters, other plain
// attributes and link lists.
struct Attributes {
    explicit Attributes(Writer& writer) : out(writer) {}
    Writer& out;
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::vector<std::uint8_t>> lines;

    void Add(const std::string& name, std::uint8_t f1, std::uint8_t f2,
             const std::vector<std::uint8_t>& values)
    {
        records.push_back(
            out.w.Attribute(name, static_cast<std::int32_t>(records.size()) + 1, f1, f2, values));
    }
    void Link(const std::string& name, std::int32_t id)
    {
        Add(name, 0, kLink, out.Integer(0));
        lines.push_back(out.LinkLine(name, {id}, false));
    }
    void Links(const std::string& name, const std::vector<std::int32_t>& ids)
    {
        Add(name, kList, kLink, out.Integer(0));
        lines.push_back(out.LinkLine(name, ids, true));
    }
    void Int(const std::string& name, std::int32_t v) { Add(name, 0, kInteger, out.Integer(v)); }
    void Real(const std::string& name, double v) { Add(name, 0, kReal, out.Real(v)); }
    void Text(const std::string& name, const std::string& v) { Add(name, 0, kText, out.Text(v)); }
};

void Write(Writer& out, std::int32_t id, const std::string& late,
           std::optional<std::int32_t> instance, Attributes& attributes)
{
    SpecStreamWriter::Block block;
    block.id = id;
    block.earlyType = late;
    block.lateType = late;
    block.instance = instance;
    block.attributes = attributes.records;
    out.Object(block, attributes.lines);
}

}  // namespace

std::vector<std::uint8_t> DrawingSpecStream(const DrawingDocumentSpec& spec)
{
    Writer out;
    // Objects are written in id order: ids are handed out first, then each
    // object is written when its turn comes. The parameters an object links
    // come right after it.
    std::vector<std::int32_t> sheetIds;
    {
        Attributes first(out);
        Write(out, 1, "catalogManager", std::nullopt, first);
    }
    // The root comes before the sheets it lists; their ids follow from the
    // layout below: each sheet takes 1 + format (3) + per view 1 + layout (5).
    std::int32_t id = 3;
    for (const DrawingSheetSpec& sheet : spec.sheets) {
        sheetIds.push_back(id);
        id += 4 + 6 * static_cast<std::int32_t>(sheet.views.size());
    }
    {
        Attributes root(out);
        root.Links("SheetList", sheetIds);
        root.Int("Current_Sheet", spec.currentSheet);
        Write(out, 2, "Drawing", std::nullopt, root);
    }
    out.next = 3;
    for (std::size_t s = 0; s < spec.sheets.size(); ++s) {
        const DrawingSheetSpec& sheet = spec.sheets[s];
        const std::int32_t sheetId = out.next++;
        const std::int32_t formatId = sheetId + 1;
        const auto views = static_cast<std::int32_t>(sheet.views.size());
        std::vector<std::int32_t> viewIds, layoutIds;
        for (std::int32_t v = 0; v < views; ++v) {
            viewIds.push_back(formatId + 3 + 6 * v);
            layoutIds.push_back(formatId + 4 + 6 * v);
        }
        if (sheet.layoutsReversed) std::reverse(layoutIds.begin(), layoutIds.end());
        Attributes object(out);
        if (!sheet.alias.empty()) object.Text("Alias", sheet.alias);
        object.Link("FormatSheet", formatId);
        object.Links("ViewList", viewIds);
        object.Links("ViewMU", layoutIds);
        Write(out, sheetId, "Sheet", static_cast<std::int32_t>(s) + 1, object);

        out.next = formatId + 1;
        Attributes format(out);
        format.Link("FormatWidth", formatId + 1);
        format.Link("FormatHeight", formatId + 2);
        format.Text("Standard", sheet.standard);
        format.Text("FormatName", sheet.formatName);
        Write(out, formatId, "DrwFormat", 1, format);
        out.Parameter("FormatWidth", sheet.formatWidth);
        out.Parameter("FormatHeight", sheet.formatHeight);

        for (std::int32_t v = 0; v < views; ++v) {
            const DrawingViewSpec& view = sheet.views[static_cast<std::size_t>(v)];
            const std::int32_t viewId = viewIds[static_cast<std::size_t>(v)];
            Attributes viewObject(out);
            viewObject.Int("Version", view.version);
            viewObject.Int("Type", view.type);
            if (view.vector2Dx) viewObject.Real("vector2Dx", *view.vector2Dx);
            if (view.vector2Dy) viewObject.Real("vector2Dy", *view.vector2Dy);
            out.next = viewId + 1;
            Write(out, viewId, "View", v + 1, viewObject);
            // Its layout entry (the one the view's own index or the
            // reversed list gives) holds this view's values.
            const std::int32_t layoutId = viewId + 1;
            Attributes layout(out);
            layout.Link("X", layoutId + 1);
            layout.Link("Y", layoutId + 2);
            layout.Link("Scale", layoutId + 3);
            layout.Link("Angle", layoutId + 4);
            layout.Link("View", viewId);
            Write(out, layoutId, "ViewMakeUp", v + 1, layout);
            out.next = layoutId + 1;
            out.Parameter("X", view.x);
            out.Parameter("Y", view.y);
            out.Parameter("Scale", view.scale);
            out.Parameter("Angle", view.angle);
        }
    }
    out.w.objectCount = out.next - 1;
    return out.w.Build(out.blocks, out.part2, out.part3);
}

std::vector<std::uint8_t> WriteV5Drawing(const DrawingDocumentSpec& spec)
{
    V5DocumentSpec document = TypicalPart();
    document.typeName = "CATDrawing";
    // The drawing container in place of the part's spec container; the
    // geometry stream under it when given, no part geometry or Corresp.
    document.entities[1].children = {2, 3};
    document.entities[3].className = "CATDrwCont";
    document.entities.resize(4);
    if (!spec.cgm.empty()) {
        document.entities[3].children.push_back(4);
        document.entities.push_back({46, {}, "CGMGeom", document.entities[3].uuid, std::nullopt});
        (*document.entities[4].uuid)[15] ^= 0x40;
        document.containerBytesByClass["CGMGeom"] = spec.cgm;
    }
    document.containerBytesByClass["CATDrwCont"] = DrawingSpecStream(spec);
    return WriteV5Document(document);
}

DrawingDocumentSpec TypicalDrawing()
{
    DrawingDocumentSpec spec;
    DrawingSheetSpec first;
    first.alias = "Main";
    first.views = {DrawingViewSpec{}, DrawingViewSpec{}, DrawingViewSpec{}};
    first.views[0].x = 10.0;
    first.views[0].y = 20.0;
    first.views[1].x = 110.0;
    first.views[1].y = 20.0;
    first.views[1].scale = 2.0;
    first.views[2].x = 10.0;
    first.views[2].y = 120.0;
    first.views[2].vector2Dx = -45.0;
    first.views[2].vector2Dy = 3.0;
    first.layoutsReversed = true;
    DrawingSheetSpec second;
    second.formatWidth = 420000.0;
    second.formatHeight = 297000.0;
    second.formatName = "A3 ISO";
    second.views = {DrawingViewSpec{}};
    second.views[0].x = 200.0;
    second.views[0].y = 100.0;
    spec.sheets = {first, second};
    spec.currentSheet = 2;
    return spec;
}

}  // namespace rivu_test
