// The pieces of stored document paths the product readers take apart:
// separators, file name, stem and extension, and an instance's name with
// its number.
#pragma once

#include <algorithm>
#include <string>

#include "kit/product/g5r_v5_component.h"

namespace g5r_product_path {

inline std::string Slashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// After the last separator (or drive colon).
inline std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

inline std::string Stem(const std::string& path)
{
    const std::string name = FileName(path);
    return name.substr(0, name.rfind('.'));
}

inline std::string Extension(const std::string& path)
{
    const std::string name = FileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

inline std::string WithExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.find_last_of("/\\:");
    const std::size_t dot = path.rfind('.');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasDot ? path.substr(0, dot) : path) + extension;
}

// The name, with "." and the instance number when that is above 0; empty
// without a name.
inline std::string NameWithNumber(const V5_Component& component)
{
    if (component.name.empty()) return {};
    return component.instanceNumber > 0
               ? component.name + "." + std::to_string(component.instanceNumber)
               : component.name;
}

}  // namespace g5r_product_path
