// How an import reports its progress: one or two bars, each with a text,
// a range and a position. The upper bar follows the parts of a document,
// the lower one the work within a part.
#pragma once

#include <string>

class CProgressIntf {
public:
    virtual ~CProgressIntf() = default;
    // single_bar 0 shows both bars, any other value the lower one only.
    virtual void Start(int single_bar) = 0;
    virtual void Stop() = 0;
    virtual void SetUpperText(const std::string& text) = 0;
    virtual void SetUpperRange(int range) = 0;
    virtual void SetUpperPos(int pos) = 0;
    virtual void SetLowerText(const std::string& text) = 0;
    virtual void SetLowerRange(int range) = 0;
    virtual void SetLowerPos(int pos) = 0;
};
