#include "kit/nurbs_approx/ci_exceptions.h"

#include <iostream>

void Kit_Ci_ERR_NOMMEE::Print(std::ostream& out) const
{
    out << m_context << " : " << name() << "\n";
}

void Kit_Ci_ERR_NOMMEE::Print() const { Print(std::cerr); }

void Kit_Ci_ERR_CAST::Print(std::ostream& out) const
{
    Kit_Ci_ERR_NOMMEE::Print(out);
    if (m_hasActual) out << "Type Reel : " << m_actual << "\n";
}
