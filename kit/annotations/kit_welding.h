#pragma once
// Kit_Welding: a welding sign on a drawing, a reference line with texts
// above and below it on both sides of the weld symbol and a list of texts at
// its tail. Unlike the roughness it lays its texts out itself: every change
// of a text or a code lays them out again from the reference point and puts
// the sign back at its position and anchor code.

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"

class Kit_Welding : public Kit_Annotation {
public:
    static constexpr int kClassId = 912;

    static Kit_SmartPtr<Kit_Welding> Create();
    Kit_Welding();
    Kit_Welding(const Kit_Welding& other);
    Kit_Welding& operator=(const Kit_Welding&) = delete;
    ~Kit_Welding() override;

    static Kit_Welding* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Entity* Clone() const override;
    int GetAnchorPoints(Kit_pnt points[9]) override;
    int SetPosition(const Kit_pnt& point, int anchorCode) override;
    // Moves the sign with its texts as they are, without a new layout.
    int MoveTo(const Kit_pnt& point) override;
    int SetSymbolHeight(double height) override;
    int SetAngle(double angle) override;

    // Left upper, left lower, right upper, right lower (upper and lower
    // change places when flag 3 is set).
    int SetText1(const Kit_AnnotationText& text);
    int SetText2(const Kit_AnnotationText& text);
    int SetText3(const Kit_AnnotationText& text);
    int SetText4(const Kit_AnnotationText& text);
    int SetTextList(const Kit_AnnotationTextList& texts);
    const Kit_AnnotationText& GetText1() const;
    const Kit_AnnotationText& GetText2() const;
    const Kit_AnnotationText& GetText3() const;
    const Kit_AnnotationText& GetText4() const;
    const Kit_AnnotationTextList& GetTextList() const;
    // Weld symbol codes; code 3 is the finish (1 C, 2 F, 3 G, 4 H, 5 M, 6 R, 7 U).
    int SetCode1(const int& code);
    int SetCode2(const int& code);
    int SetCode3(const int& code);
    int SetCode4(const int& code);
    int SetCode5(const int& code);
    int SetCode6(const int& code);
    int GetCode(int number) const;
    int SetFlag1(const unsigned char& flag);
    int SetFlag2(const unsigned char& flag);
    // Upper and lower texts change sides.
    int SetFlag3(const unsigned char& flag);
    int SetFlag4(const unsigned char& flag);
    int SetFlag5(const unsigned char& flag);
    unsigned char GetFlag(int number) const;
    // The sign runs to the other side of the leader's end.
    unsigned char GetFlag7() const;
    const Kit_pnt& GetReferencePoint() const;

    // Lays the texts out around the reference point. Returns 0.
    int Relayout();
    double GetTallestTextHeight() const;
    // Decides from leader 0 whether the sign runs back over the leader; if
    // so sets flag 7 and moves the leaders' ends and the point by the length
    // of the sign.
    int BuildGeometry(Kit_pnt& point);

private:
    struct Record;
    // Puts the sign back at its position and anchor code, laid out anew.
    int Replace();
    int StoreText(Kit_AnnotationText& slot, const Kit_AnnotationText& text);
    // The reference point and every text.
    void MoveAll(const Kit_vec& vector);
    static double TallestHeight(const Record& record);
    // Places the texts of the record around its reference point.
    static void LayOut(Record& record, const Kit_vec& xAxis, const Kit_vec& yAxis);
    Record* m_record;
};
