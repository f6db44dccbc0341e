// The kit's side of the geometry kernel module: finding and loading it on
// first use, and the words it says, which become the kit's failure reports.
#include "kit/occt/kit_iw_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "kit/base/kit_failure_report.h"
#include "kit/occt/kit_iw_bridge.h"

namespace {

// Process-wide: a module once loaded stays for the life of the process.
struct KernelModuleState {
    const Kit_IwKernelTable* linked = nullptr;
    std::string path;  // empty: the usual search
    bool tried = false;
    const Kit_IwKernelTable* table = nullptr;
    std::string problem;
};

KernelModuleState& kernel_module()
{
    static KernelModuleState state;
    return state;
}

// How the module says a refusal: said and kept, only kept, or only said.
void Hear(const char* text, int how)
{
    if (text == nullptr) return;
    switch (how) {
        case 1:
            kit_iw_state().lastFailure = text;
            break;
        case 2:
            kit_report_failure("kernel", text);
            break;
        default:
            kit_iw_report_failure(text);
            break;
    }
}

const Kit_IwKernelTable* Load(const std::string& path, std::string* why)
{
    // Global: the kernel's run-time type records the module exports must be
    // the ones every other user of the kernel in the process binds to.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (module == nullptr) {
        const char* error = dlerror();
        *why = "geometry kernel module not found: " + path + ": " + (error ? error : "unknown error");
        return nullptr;
    }
    using Entry = const Kit_IwKernelTable* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "rivu_kit_kernel_table"));
    const Kit_IwKernelTable* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr) {
        *why = "geometry kernel module " + path + " has no entry table";
        return nullptr;
    }
    if (table->version != kKitIwKernelVersion) {
        *why = "geometry kernel module " + path + " is of version " +
               std::to_string(table->version) + ", the kit's " + std::to_string(kKitIwKernelVersion);
        return nullptr;
    }
    return table;
}

}  // namespace

std::string kit_iw_kernel_module_path()
{
    Dl_info info{};
    std::string folder;
    if (dladdr(reinterpret_cast<void*>(&kit_iw_kernel_module_path), &info) != 0 &&
        info.dli_fname != nullptr) {
        folder = info.dli_fname;
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
    const std::string beside = folder + RIVU_KIT_KERNEL_MODULE;
    const std::string below = folder + "chooks/" + RIVU_KIT_KERNEL_MODULE;
    if (access(beside.c_str(), F_OK) != 0 && access(below.c_str(), F_OK) == 0) return below;
    return beside;
}

void kit_iw_use_kernel_module(const std::string& path)
{
    KernelModuleState& m = kernel_module();
    const Kit_IwKernelTable* linked = m.linked;
    m = KernelModuleState{};
    m.linked = linked;
    m.path = path;
}

void kit_iw_use_linked_kernel(const Kit_IwKernelTable* table) { kernel_module().linked = table; }

const Kit_IwKernelTable* kit_iw_loaded_kernel() { return kernel_module().table; }

const std::string& kit_iw_kernel_problem() { return kernel_module().problem; }

const Kit_IwKernelTable* kit_iw_kernel()
{
    KernelModuleState& m = kernel_module();
    if (m.table != nullptr) return m.table;
    if (m.path.empty() && m.linked != nullptr) {
        m.table = m.linked;
    } else if (!m.tried) {
        m.tried = true;
        m.table = Load(m.path.empty() ? kit_iw_kernel_module_path() : m.path, &m.problem);
        // Said once where the user sees it: every kernel operation of the
        // run is lost.
        if (m.table == nullptr) std::fprintf(stderr, "%s\n", m.problem.c_str());
    }
    if (m.table == nullptr) {
        kit_iw_report_failure(m.problem);
        return nullptr;
    }
    m.table->attach(&Hear);
    return m.table;
}

Kit_IwRef Kit_IwRef::Adopt(const Kit_IwKernelTable* kernel, Kit_IwObject* object)
{
    Kit_IwRef ref;
    if (kernel != nullptr && object != nullptr) {
        ref.kernel_ = kernel;
        ref.object_ = object;
    }
    return ref;
}

Kit_IwRef::Kit_IwRef(const Kit_IwRef& other) : kernel_(other.kernel_), object_(other.object_)
{
    if (object_ != nullptr) kernel_->retain(object_);
}

void Kit_IwRef::Nullify()
{
    if (object_ == nullptr) return;
    // A module once loaded stays: its table outlives its objects.
    kernel_->release(object_);
    object_ = nullptr;
}
