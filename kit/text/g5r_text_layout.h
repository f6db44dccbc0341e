#pragma once
// The layout of a rich-text annotation string: lines of measured text runs,
// wrapped at a width, placed at the annotation's anchor along its angle and
// turned into annotation texts.

#include <memory>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_status.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_run.h"

class g5r_TextLine {
public:
    std::vector<g5r_TextRun> runs;

    double GetMaxCharHeight() const;
    // The largest (text box height - character height) / 2 of the runs.
    double GetMaxHalfGap() const;
    // Each stack of sub- and superscripts counts once, with its wider row.
    double GetWidth() const;
    // How far this line lies below the one before it.
    double GetAdvance(const g5r_TextStyleRecord* options, bool firstLine) const;
    // For a run in a stack: its end from the stack start and the widths of
    // the superscripts and subscripts before it; 1. Else zeros and 0.
    int GetStackOffset(size_t k, double& end, double& superBefore, double& subBefore) const;
    // 1 for a run in a stack, with the stack's width on its last run (0 on
    // the others); 0 and 0 for any other run.
    int GetStackWidth(size_t k, double& width) const;
    double GetRunEnd(size_t k, const double& x) const;

    void Assign(const g5r_TextLine& other) { runs = other.runs; }
    // 1 and the two parts when a run could be split at the width, else 0.
    int SplitAtWidth(const double& width, g5r_TextLine& left, g5r_TextLine& right) const;

private:
    bool InStack(size_t k) const;
};

class g5r_TextLayout {
public:
    g5r_TextLayout(const Kit_string& text, const g5r_TextStyleRecord* options,
                   const g5r_TextBlockPlacement& placement);

    Kit_AnnotationTextList Layout(g5r_TextBlockPlacement& placement);

    int WrapLines(const double& width);
    void InsertLine(const g5r_TextLine& line, const size_t& index);
    double GetMaxLineWidth() const;
    double GetTotalHeight(const g5r_TextStyleRecord* options) const;

    std::vector<g5r_TextLine> lines;
    std::unique_ptr<g5r_TextStyleRecord> options;
};

// The vector from a block's lower-left corner to its anchor point.
Kit_vec g5r_text_anchor_offset(int anchorCode, double width, double height, double angle);

// Lays the string out into the list (overwritten) at the placement, which
// it moves and whose anchor it sets to 6. 0 when the list holds a text.
Kit_StatusValue g5r_ann_build_text_from_rtf(const Kit_string& text, Kit_AnnotationTextList& list,
                                            g5r_TextBlockPlacement* placement,
                                            const g5r_TextStyleRecord* options);
