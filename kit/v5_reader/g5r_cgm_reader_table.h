// The geometry stream's object table as the spec layer asks for it, over
// the document's CGM reader: the spec passes find, name and hide objects
// through it, and the reader installs it for the time a part is read.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_graphic_props.h"

class g5r_CgmReader;

class g5r_CgmReaderTable : public g5r_CgmObjectTable {
public:
    explicit g5r_CgmReaderTable(g5r_CgmReader& reader) : reader_(reader) {}

    std::int32_t GetObjectCount() const override;
    std::int32_t GetObjectKey(std::int32_t index) const override;
    std::int32_t FindObject(std::int32_t key) const override;
    std::int32_t GetObjectType(std::int32_t key) const override;
    std::int32_t GetChildCount(std::int32_t key) const override;
    std::int32_t GetChild(std::int32_t key, std::int32_t index) const override;
    int SetObjectHidden(std::int32_t key, std::uint8_t state) override;
    std::int32_t GetModelerVersion() const override;
    std::u16string GetName(std::int32_t key) const override;
    void SetName(std::int32_t key, const std::u16string& name) override;
    void SetReferenceKind(std::int32_t key, std::int32_t kind) override;
    std::int32_t GetReferenceKind(std::int32_t key) const override;
    void SetMark(std::int32_t key, std::int8_t mark) override;
    void ApplyGraphicProps(std::int32_t key, const g5r_GraphicProps& props) override;

    // What the spec passes put on objects that the object record has no
    // place for; kept for the readers of colours and marks.
    std::int8_t GetMark(std::int32_t key) const;
    const g5r_GraphicProps* GetGraphicProps(std::int32_t key) const;

private:
    g5r_CgmReader& reader_;
    std::map<std::int32_t, std::int8_t> marks_;
    std::map<std::int32_t, g5r_GraphicProps> props_;
};
