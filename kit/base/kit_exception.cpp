/*
 * Builds the kit's exception, with its text prepared in advance, and holds the two throwing
 * helpers.
 */
#include "kit/base/kit_exception.h"

Kit_Exception::Kit_Exception(const Kit_string& file, const int& line, const Kit_string& message)
    : m_message(message), m_file(file), m_line(line)
{
    const char* text = m_message.c_str();
    // Converted once here so that what() has nothing to allocate; a null pointer becomes empty
    // text because std::string cannot be built from null.
    m_what = text ? text : "";
}

Kit_Exception::~Kit_Exception() = default;

Kit_string Kit_Exception::print() const
{
    Kit_string text = m_message + Kit_string(" File : ") + m_file + Kit_string("[");
    text.append_int(m_line);
    text.append(Kit_string("]"));
    return text;
}

void Kit_ThrowOutOfRange(const char* file, int line)
{
    throw Kit_Exception(Kit_string(file), line, Kit_string("Out Of Range"));
}

void Kit_ThrowNullPointer(const char* file, int line)
{
    throw Kit_Exception(Kit_string(file), line, Kit_string("NULL Pointer"));
}
