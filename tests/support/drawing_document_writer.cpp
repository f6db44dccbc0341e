/*
 * Encodes a description of a drawing as a spec stream of linked objects and wraps that stream in a
 * document adapted from the typical part. Each object is known by an integer id, and ids are
 * reserved before the objects are written, so an object can link to others that come later.
 * Finished objects gather in a map in whichever order they are written, and DrawingSpecStream lays
 * them out in id order at the end. The last functions give ready-made descriptions and the
 * geometry stream that one of them refers to.
 */
#include "tests/support/drawing_document_writer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_stream_writer.h"
#include "tests/support/v5_document_writer.h"

namespace rivu_test {

namespace {

using spec_value::kInteger;
using spec_value::kLink;
using spec_value::kList;
using spec_value::kReal;
using spec_value::kText;

// Collects encoded objects and hands out their ids. Storing under an id that is already in use
// replaces the earlier object.
struct Writer {
    explicit Writer(bool littleEndian) : w(SpecKind::OSMX, 25, littleEndian) {}
    SpecStreamWriter w;
    // Objects by id: block, Part 2 and Part 3 records.
    struct Entry {
        std::vector<std::uint8_t> block, part2, part3;
    };
    std::map<std::int32_t, Entry> objects;
    std::int32_t next = 3;  // 1 is a plain first object, 2 the root

    // Code that lays out a block of ids by arithmetic must move next past the block before this is
    // called again.
    std::int32_t Take() { return next++; }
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
        // A single link takes the first id, so ids must not be empty. A list has a fixed lead-in,
        // the count and then the ids, and may be empty.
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
        objects[block.id] = {w.ObjectBlock(block), w.ObjectLines({}, lines), Integer(0)};
    }
    // A data object (kind 3) of one data attribute given as its bytes, with
    // Part 3 items (graphic properties).
    void Data(std::int32_t id, const std::string& late, const std::vector<std::uint8_t>& attribute,
              const std::vector<SpecStreamWriter::Part3Item>& items = {})
    {
        objects[id] = {w.DataBlock(late, late, id, {attribute}), w.DataObjectRecord(),
                       items.empty() ? Integer(0) : w.Part3Record(items)};
    }
    // A length or real parameter object, as layout entries and formats link them.
    std::int32_t Parameter(std::int32_t id, const std::string& name, double value)
    {
        SpecStreamWriter::Block block;
        block.kind = 2;
        block.id = id;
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
    // A data attribute read through early blocs: its name, class, then the
    // blocs as `blocs` writes them. In OSMX streams each skipped byte is
    // there.
    std::vector<std::uint8_t> EarlyAttribute(const std::string& name, const std::string& className,
                                             const std::function<void(SpecBytes&)>& blocs)
    {
        SpecBytes out = w.NewBytes();
        w.Name(out, name);
        w.Name(out, className);
        // The callback runs here, straight after the two names, and appends to the same buffer.
        blocs(out);
        return out.Take();
    }
};

constexpr std::uint8_t kSkipped = 0xA5;

// "EarlyGenItem" (CATEarlyGenDataEvol, blocs 1, 6 and 4): the item's
// integers as real files list them, the other two blocs empty.
std::vector<std::uint8_t> EarlyGenItem(Writer& out, const DrawingGeneratedItem& item)
{
    return out.EarlyAttribute("EarlyGenItem", "CATEarlyGenDataEvol", [&](SpecBytes& b) {
        // The leading count of 10 must match this array. Kind is entry 0 and the tag that names
        // the curve is entry 4.
        const std::int32_t values[] = {item.kind, 0, 0, 0, item.tag, 43557, 3, 42767, 42759, 42761};
        b.Int(10);
        for (std::int32_t v : values) b.Int(v);
        b.Byte(kSkipped);
        b.Byte(kSkipped).Int(0);  // bloc 6: none
        b.Byte(kSkipped).Int(0);  // bloc 4: none
    });
}

// "DrwBox2DData" (CATEarlyBox2DData, blocs 0 and 2): { x0 y0 x1 y1 } { b0 }.
std::vector<std::uint8_t> Box2DData(Writer& out, const std::array<double, 4>& box)
{
    return out.EarlyAttribute("DrwBox2DData", "CATEarlyBox2DData", [&](SpecBytes& b) {
        // The first bloc is a skipped byte, the count 4 and the corners; the second starts at the
        // next skipped byte with a count of 1.
        b.Byte(kSkipped).Int(4);
        for (double v : box) b.Real(v);
        b.Byte(kSkipped);
        b.Int(1).Int(0).Byte(kSkipped).Int(0).Byte(kSkipped);
    });
}

// The line colour of a generated item: VPLine with its colour flag.
SpecStreamWriter::Part3Item LineColour()
{
    return {"VPLine", 13, {236, 0x05, 0x00, 0x01, 0, 0, 255}};
}

// One object whose attributes are single links to parameters, other plain
// attributes and link lists.
struct Attributes {
    // Gathers one object's attributes before Write stores it. The records describe the attributes
    // and the lines hold link targets, so a plain value adds to records only, while a link adds to
    // both.
    explicit Attributes(Writer& writer) : out(writer) {}
    Writer& out;
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::vector<std::uint8_t>> lines;

    void Add(const std::string& name, std::uint8_t f1, std::uint8_t f2,
             const std::vector<std::uint8_t>& values)
    {
        // An attribute's number is its 1-based place in records, so the order of the calls decides
        // it.
        records.push_back(
            out.w.Attribute(name, static_cast<std::int32_t>(records.size()) + 1, f1, f2, values));
    }
    void Link(const std::string& name, std::int32_t id)
    {
        // The attribute itself holds 0; the target id goes into a line of the same name.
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
    // The early and late type get the same name. The first object and the root pass no instance;
    // sheets, views and their parts pass a number from 1.
    SpecStreamWriter::Block block;
    block.id = id;
    block.earlyType = late;
    block.lateType = late;
    block.instance = instance;
    block.attributes = attributes.records;
    out.Object(block, attributes.lines);
}

}  // namespace

namespace {

// A view's hidden-line attributes, operators and dress-up, linked from the
// view object being written.
void WriteViewContents(Writer& out, const DrawingViewSpec& view, Attributes& viewObject)
{
    if (view.box2D || !view.generated.empty()) {
        // The id is taken and linked before the object's own children take theirs, so the children
        // get higher ids, and the object is written last, once its links are complete.
        const std::int32_t hlrId = out.Take();
        viewObject.Link("HlrViewattr", hlrId);
        Attributes hlr(out);
        hlr.Int("DftGenVersion", 50200000);
        if (view.box2D) {
            const std::int32_t boxId = out.Take();
            out.Data(boxId, "CATEarlyBox2D", Box2DData(out, *view.box2D));
            hlr.Link("DrwBox2D", boxId);
        }
        if (!view.generated.empty()) {
            std::vector<std::int32_t> ids;
            for (const DrawingGeneratedItem& item : view.generated) {
                const std::int32_t id = out.Take();
                std::vector<SpecStreamWriter::Part3Item> items;
                // A coloured, visible item gets the line colour only; a coloured, hidden one gets
                // both properties; an uncoloured one gets just the global property, which keeps
                // the list from being empty.
                if (item.coloured) items.push_back(LineColour());
                // VPGlobal: its show flag (0x08 hidden).
                if (!item.coloured || item.blanked)
                    items.push_back(
                        {"VPGlobal",
                         13,
                         {232, 0, static_cast<std::uint8_t>(item.blanked ? 0x08 : 0x00)}});
                out.Data(id, "CATEarlyGenItem", EarlyGenItem(out, item), items);
                ids.push_back(id);
            }
            hlr.Links("GeneratedGeometry", ids);
        }
        Write(out, hlrId, "HlrViewFeat", 1, hlr);
    }
    if (!view.operators.empty()) {
        std::vector<std::int32_t> ids;
        for (const std::string& late : view.operators) {
            const std::int32_t id = out.Take();
            Attributes op(out);
            op.Int("Version", 2);
            op.Int("Type", 0);
            Write(out, id, late, 1, op);
            ids.push_back(id);
        }
        viewObject.Links("Operator", ids);
    }
    if (!view.texts.empty() || view.dimensions > 0) {
        const std::int32_t dressUpId = out.Take();
        viewObject.Link("DrwDressUp", dressUpId);
        Attributes dressUp(out);
        std::vector<std::int32_t> texts, dimensions;
        for (std::size_t t = 0; t < view.texts.size(); ++t) {
            const std::int32_t id = out.Take();
            Attributes text(out);
            text.Text("RTFString", view.texts[t]);
            // Texts are spread along X in steps of 10 and share one Y: the third lands at (20,
            // -5).
            text.Real("AnnPositionX", 10.0 * static_cast<double>(t));
            text.Real("AnnPositionY", -5.0);
            text.Int("AnchorPos", 1);
            Write(out, id, "DrwText", static_cast<std::int32_t>(t) + 1, text);
            texts.push_back(id);
        }
        for (int d = 0; d < view.dimensions; ++d) {
            const std::int32_t id = out.Take();
            Attributes dimension(out);
            dimension.Int("DimType", 0);
            Write(out, id, "DrwDimension", d + 1, dimension);
            dimensions.push_back(id);
        }
        if (!texts.empty()) dressUp.Links("DrwTextList", texts);
        if (!dimensions.empty()) dressUp.Links("DimensionList", dimensions);
        Write(out, dressUpId, "DrwDressUp", 1, dressUp);
    }
}

}  // namespace

std::vector<std::uint8_t> DrawingSpecStream(const DrawingDocumentSpec& spec)
{
    Writer out(spec.littleEndian);
    {
        Attributes first(out);
        Write(out, 1, "catalogManager", std::nullopt, first);
    }
    std::vector<std::int32_t> sheetIds;
    for (std::size_t s = 0; s < spec.sheets.size(); ++s) {
        const DrawingSheetSpec& sheet = spec.sheets[s];
        // The sheet's fixed objects take four ids in a row: sheet, format, width, height. For the
        // first sheet these are 3, 4, 5 and 6, so its first view is 7.
        const std::int32_t sheetId = out.Take();
        const std::int32_t formatId = out.Take();
        sheetIds.push_back(sheetId);
        const auto views = static_cast<std::int32_t>(sheet.views.size());
        // Each view is followed by its layout entry and the entry's
        // parameters; what else the view holds comes after all of them.
        std::vector<std::int32_t> viewIds, layoutIds;
        std::int32_t id = formatId + 3;
        // Six ids go to each view: itself, its layout entry and four parameters. Three views on
        // the first sheet are 7, 13 and 19, with layout entries 8, 14 and 20.
        for (std::int32_t v = 0; v < views; ++v, id += 6) {
            viewIds.push_back(id);
            layoutIds.push_back(id + 1);
        }
        // Ids taken later for view contents start after the reserved block, at 25 in that case.
        // Moving this below the view loop would hand out the reserved ids a second time.
        out.next = id;
        // Only the order of the ViewMU list changes, to 20, 14, 8 in the example; each entry keeps
        // its id and its view.
        if (sheet.layoutsReversed) std::reverse(layoutIds.begin(), layoutIds.end());
        Attributes object(out);
        if (!sheet.alias.empty()) object.Text("Alias", sheet.alias);
        object.Link("FormatSheet", formatId);
        object.Links("ViewList", viewIds);
        object.Links("ViewMU", layoutIds);
        Write(out, sheetId, "Sheet", static_cast<std::int32_t>(s) + 1, object);

        Attributes format(out);
        format.Link("FormatWidth", formatId + 1);
        format.Link("FormatHeight", formatId + 2);
        format.Text("Standard", sheet.standard);
        format.Text("FormatName", sheet.formatName);
        Write(out, formatId, "DrwFormat", 1, format);
        out.Parameter(formatId + 1, "FormatWidth", sheet.formatWidth);
        out.Parameter(formatId + 2, "FormatHeight", sheet.formatHeight);

        for (std::int32_t v = 0; v < views; ++v) {
            const DrawingViewSpec& view = sheet.views[static_cast<std::size_t>(v)];
            const std::int32_t viewId = viewIds[static_cast<std::size_t>(v)];
            Attributes viewObject(out);
            viewObject.Int("Version", view.version);
            viewObject.Int("Type", view.type);
            if (view.vector2Dx) viewObject.Real("vector2Dx", *view.vector2Dx);
            if (view.vector2Dy) viewObject.Real("vector2Dy", *view.vector2Dy);
            // Adds links to viewObject, so it has to run before the view is written.
            WriteViewContents(out, view, viewObject);
            Write(out, viewId, "View", v + 1, viewObject);
            // Its layout entry (the one the view's own index or the
            // reversed list gives) holds this view's values.
            const std::int32_t layoutId = viewId + 1;
            Attributes layout(out);
            layout.Link("X", layoutId + 1);
            layout.Link("Y", layoutId + 2);
            layout.Link("Scale", layoutId + 3);
            layout.Link("Angle", layoutId + 4);
            // This link, not the position in ViewMU, says which view the entry belongs to, which
            // matters when that list is reversed.
            layout.Link("View", viewId);
            Write(out, layoutId, "ViewMakeUp", v + 1, layout);
            out.Parameter(layoutId + 1, "X", view.x);
            out.Parameter(layoutId + 2, "Y", view.y);
            out.Parameter(layoutId + 3, "Scale", view.scale);
            out.Parameter(layoutId + 4, "Angle", view.angle);
        }
    }
    {
        // Written last because the list of sheets is complete only now; id 2 was kept free for it
        // from the start.
        Attributes root(out);
        root.Links("SheetList", sheetIds);
        root.Int("Current_Sheet", spec.currentSheet);
        Write(out, 2, "Drawing", std::nullopt, root);
    }
    // The next id is one past the highest. TypicalDrawing ends with it at 35, so its stream counts
    // 34 objects.
    out.w.objectCount = out.next - 1;
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;
    for (std::int32_t id = 1; id < out.next; ++id) {
        // The lists must have an entry for each id, so an id without an object gets an empty one
        // of type Unused.
        const auto found = out.objects.find(id);
        if (found == out.objects.end()) {
            Attributes none(out);
            Write(out, id, "Unused", std::nullopt, none);
        }
        Writer::Entry& entry = out.objects[id];
        blocks.push_back(std::move(entry.block));
        part2.push_back(std::move(entry.part2));
        part3.push_back(std::move(entry.part3));
    }
    return out.w.Build(blocks, part2, part3);
}

std::vector<std::uint8_t> WriteV5Drawing(const DrawingDocumentSpec& spec)
{
    // Starts from a complete part document and changes only what a drawing needs. The part must
    // hold at least four entities, because entities 1 and 3 are edited in place.
    V5DocumentSpec document = TypicalPart();
    document.typeName = "CATDrawing";
    document.summary.littleEndian = spec.littleEndian;
    document.v4LittleEndian = spec.littleEndian;
    // The drawing container in place of the part's spec container; the
    // geometry stream under it (or beside it) when given, no part geometry
    // or Corresp.
    document.entities[1].children = {2, 3};
    document.entities[3].className = "CATDrwCont";
    // Cutting the list to four drops the entities after index 3 and makes the geometry entity,
    // when added, index 4, the number its parent lists.
    document.entities.resize(4);
    if (!spec.cgm.empty()) {
        (spec.cgmBesideDrawing ? document.entities[1] : document.entities[3]).children.push_back(4);
        // The uuid starts as the drawing container's, and one bit of its last byte is flipped to
        // set it apart. Entity 3 must therefore have a uuid.
        document.entities.push_back({46, {}, "CGMGeom", document.entities[3].uuid, std::nullopt});
        (*document.entities[4].uuid)[15] ^= 0x40;
        document.containerBytesByClass["CGMGeom"] = spec.cgm;
    }
    // Given bytes replace the spec stream entirely, and the sheets are then not encoded.
    document.containerBytesByClass["CATDrwCont"] =
        spec.drawingContainerBytes ? *spec.drawingContainerBytes : DrawingSpecStream(spec);
    return WriteV5Document(document);
}

DrawingDocumentSpec TypicalDrawing()
{
    // No box, texts or operators are set, so the ids run without view contents: 3 to 24 for the
    // first sheet and 25 to 34 for the second.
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

std::vector<std::uint8_t> CgmDrawingCurves(bool littleEndian)
{
    CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007", littleEndian);
    // Lines (100): origin, direction, then scale and range.
    const auto line = [&](std::int32_t key, double x, double y, double dx, double dy) {
        CgmValues values(littleEndian);
        values.Doubles({x, y, 0, dx, dy, 0}).Doubles({1.0, 0.0, 10.0});
        writer.Add({100, key, {}, values.Take()});
    };
    line(10, 0, 0, 1, 0);
    line(11, 0, 0, 0, 1);
    // A circle (101) of radius 5 about (20, 0): centre, axes, radius, range
    // along the arc (a whole turn), then scale and offset.
    CgmValues circle(littleEndian);
    // The range is an arc length, not an angle: a whole turn at radius 5 is about 31.416.
    const double turn = 2 * 3.14159265358979323846 * 5.0;
    circle.Doubles({20, 0, 0, 1, 0, 0, 0, 1, 0, 5.0, 0, turn, 1, 0});
    writer.Add({101, 20, {}, circle.Take()});
    return writer.Build();
}

DrawingDocumentSpec GeneratedDrawing(bool littleEndian)
{
    // With one view, ids 3 to 12 go to the sheet, format, view, layout entry and parameters.
    // Contents follow: 13 hidden-line object, 14 box, 15 to 17 items, 18 operator, 19 dress-up, 20
    // and 21 texts, 22 dimension.
    DrawingDocumentSpec spec;
    spec.littleEndian = littleEndian;
    DrawingSheetSpec sheet;
    sheet.alias = "Generated";
    DrawingViewSpec view;
    view.type = 1;
    view.x = 100.0;
    view.y = 80.0;
    view.box2D = std::array<double, 4>{0, -49, 90, 49};
    // Each item sets its tag only; the tags must match the keys of the curves in CgmDrawingCurves.
    view.generated = {{10}, {11}, {20}};
    view.operators = {"Section"};
    view.texts = {"Front view", "Scale 1:1"};
    view.dimensions = 1;
    sheet.views = {view};
    spec.sheets = {sheet};
    spec.currentSheet = 1;
    spec.cgm = CgmDrawingCurves(littleEndian);
    return spec;
}

}  // namespace rivu_test
