#pragma once
// Kit_Roughness: a surface-roughness sign, a V with up to nine texts around
// it. The texts are placed by the builder; the V itself is derived from
// where they lie (BuildSymbolPoints), so a moved or scaled roughness draws
// its sign where its texts went.

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text.h"
#include "kit/base/kit_tab.h"

class Kit_Roughness : public Kit_Annotation {
public:
    static constexpr int kClassId = 909;

    // Shape of the V.
    enum Mode { kPlainV = 0, kBarredV = 1, kCircledV = 2 };

    static Kit_SmartPtr<Kit_Roughness> Create();
    Kit_Roughness();
    Kit_Roughness(const Kit_Roughness& other);
    Kit_Roughness& operator=(const Kit_Roughness&) = delete;
    ~Kit_Roughness() override;

    static Kit_Roughness* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Entity* Clone() const override;

    int GetAnchorPoints(Kit_pnt points[9]) override;
    int SetPosition(const Kit_pnt& point, int anchorCode) override;
    int MoveTo(const Kit_pnt& point) override;
    int SetSymbolHeight(double height) override;
    int SetAngle(double angle) override;

    int SetText1(const Kit_AnnotationText& text);
    int SetText2(const Kit_AnnotationText& text);
    int SetText3(const Kit_AnnotationText& text);
    int SetText4(const Kit_AnnotationText& text);
    int SetText5(const Kit_AnnotationText& text);
    int SetText6(const Kit_AnnotationText& text);
    int SetModeText(const Kit_AnnotationText& text);
    int SetTypeText(const Kit_AnnotationText& text);
    int SetContactAreaText(const Kit_AnnotationText& text);
    int SetMode(const int& mode);
    int SetType(const int& type);

    Kit_AnnotationText GetText1() const;
    Kit_AnnotationText GetText2() const;
    Kit_AnnotationText GetText3() const;
    Kit_AnnotationText GetText4() const;
    Kit_AnnotationText GetText5() const;
    Kit_AnnotationText GetText6() const;
    Kit_AnnotationText GetModeText() const;
    Kit_AnnotationText GetTypeText() const;
    Kit_AnnotationText GetContactAreaText() const;
    int GetMode() const;
    // Extension line and junction circle: 0 line, 1 circle, 2 neither, 3 both.
    int GetRoughnessType() const;
    const Kit_pnt& GetReferencePoint() const;

    // Moves the nine texts (not the position nor the reference point).
    int TranslateTexts(const Kit_pnt& vector);

    // Appends the six points of the sign and gives the radius of its circles:
    // 0 top of the short arm, 1 vertex, 2 top of the long arm (start of the
    // extension line, centre of the junction circle), 3 end of the extension
    // line, 4 the bar's end on the long arm, 5 centre of the inscribed circle.
    int BuildSymbolPoints(Kit_tab<Kit_pnt>& points, double& radius) const;
    // The sign's points: the frame lines of a roughness.
    int BuildFrameLines(Kit_tab<Kit_pnt>& points, double& radius) const override
    {
        return BuildSymbolPoints(points, radius);
    }
    // The box of the texts; with flag 1 also of the sign.
    Kit_OrientedBox& GetSymbolBox(Kit_OrientedBox& box, unsigned char flag) const;

private:
    struct Record;
    // The nine texts in the order every walk over them takes.
    template <class F>
    void ForEachText(F f) const;
    template <class F>
    void ForEachText(F f);

    Record* m_record;
};
