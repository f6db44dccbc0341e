#include "kit/base/kit_exception.h"

Kit_Exception::Kit_Exception(const Kit_string& file, const int& line, const Kit_string& message)
    : m_message(message), m_file(file), m_line(line)
{
}

Kit_Exception::~Kit_Exception() = default;

Kit_string Kit_Exception::print() const
{
    Kit_string text = m_message + Kit_string(" File : ") + m_file + Kit_string("[");
    text.append_int(m_line);
    text.append(Kit_string("]"));
    return text;
}

void Kit_ThrowOutOfRange(std::source_location where)
{
    throw Kit_Exception(Kit_string(where.file_name()), static_cast<int>(where.line()),
                        Kit_string("Out Of Range"));
}

void Kit_ThrowNullPointer(std::source_location where)
{
    throw Kit_Exception(Kit_string(where.file_name()), static_cast<int>(where.line()),
                        Kit_string("NULL Pointer"));
}
