#pragma once
// Finding and loading the geometry kernel module (kit/occt_kernel) on the
// first call that needs it, and the kit's hold on the objects it makes.

#include <cstddef>
#include <string>
#include <utility>

#include "kit/occt/kit_iw_kernel_table.h"

// The table, the module loaded on first use. Null when it cannot be: the
// reason is then said as a kernel failure of the operation that asked (and
// once on the standard error), and kept in kit_iw_kernel_problem.
const Kit_IwKernelTable* kit_iw_kernel();
// The table when the module is already there, else null (never loads).
const Kit_IwKernelTable* kit_iw_loaded_kernel();
const std::string& kit_iw_kernel_problem();
// Where the module is looked for: next to the library or program that holds
// the kit, else in the plug-in folder (chooks) below it.
std::string kit_iw_kernel_module_path();
// Loads the module from this path from now on (forgets the one in use,
// without unloading it); an empty path goes back to the usual search. For
// tests of a missing or broken module.
void kit_iw_use_kernel_module(const std::string& path);
// A program that links the module's objects hands its table over here.
void kit_iw_use_linked_kernel(const Kit_IwKernelTable* table);

// One hold on a kernel object; copies hold it too. Null when the kernel
// gave nothing (or was never asked).
class Kit_IwRef {
public:
    Kit_IwRef() = default;
    Kit_IwRef(std::nullptr_t) {}
    // Takes over the reference a function of the table returned.
    static Kit_IwRef Adopt(const Kit_IwKernelTable* kernel, Kit_IwObject* object);
    Kit_IwRef(const Kit_IwRef& other);
    Kit_IwRef(Kit_IwRef&& other) noexcept : kernel_(other.kernel_), object_(other.object_)
    {
        other.object_ = nullptr;
    }
    Kit_IwRef& operator=(Kit_IwRef other) noexcept
    {
        std::swap(kernel_, other.kernel_);
        std::swap(object_, other.object_);
        return *this;
    }
    ~Kit_IwRef() { Nullify(); }

    bool IsNull() const { return object_ == nullptr; }
    void Nullify();
    Kit_IwObject* get() const { return object_; }
    // The table that made the object (null for a null hold).
    const Kit_IwKernelTable* kernel() const { return kernel_; }

private:
    // The table that made the object releases it, whatever module is in
    // use by then.
    const Kit_IwKernelTable* kernel_ = nullptr;
    Kit_IwObject* object_ = nullptr;
};
