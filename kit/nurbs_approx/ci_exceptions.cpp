#include "kit/nurbs_approx/ci_exceptions.h"

#include <cstdio>
#include <sstream>

void Kit_Ci_ERR_NOMMEE::Print(std::ostream& out) const
{
    out << m_context << " : " << name() << "\n";
}

// Through the C library's stream: <iostream> would build the standard
// streams in every process that loads the kit, at load time.
void Kit_Ci_ERR_NOMMEE::Print() const
{
    std::ostringstream text;
    Print(text);
    std::fputs(text.str().c_str(), stderr);
}

void Kit_Ci_ERR_CAST::Print(std::ostream& out) const
{
    Kit_Ci_ERR_NOMMEE::Print(out);
    if (m_hasActual) out << "Type Reel : " << m_actual << "\n";
}
