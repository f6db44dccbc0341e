#pragma once
// Kit_Exception: the one exception of the kit. It is thrown only where an
// operation cannot return a status (an empty smart pointer dereferenced, an
// index out of range in an accessor returning a reference, an unknown type
// code met while streaming, bytes from a file found damaged). It is a
// std::exception, so any handler of the standard kind can report it: what()
// gives the message as UTF-8 text.

#include <exception>
#include <string>

#include "kit/base/kit_string.h"

class Kit_Exception : public std::exception {
public:
    Kit_Exception(const Kit_string& file, const int& line, const Kit_string& message);
    Kit_Exception(const Kit_Exception& other) = default;
    Kit_Exception& operator=(const Kit_Exception& other) = default;
    ~Kit_Exception() override;

    // The message as UTF-8 text.
    const char* what() const noexcept override { return m_what.c_str(); }

    // The message followed by " File : <file>[<line>]".
    virtual Kit_string print() const;

    const Kit_string& GetMessage() const { return m_message; }
    const Kit_string& GetFile() const { return m_file; }
    int GetLine() const { return m_line; }

private:
    Kit_string m_message;
    Kit_string m_file;
    int m_line;
    std::string m_what;
};

// Throw "Out Of Range" / "NULL Pointer" with the caller's file and line
// (the defaults are evaluated where the call is written).
[[noreturn]] void Kit_ThrowOutOfRange(const char* file = __builtin_FILE(),
                                      int line = __builtin_LINE());
[[noreturn]] void Kit_ThrowNullPointer(const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE());
