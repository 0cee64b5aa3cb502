#include "core/plugins/plugin_entry.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string_view>

#include "core/app/file_io.h"
#include "core/plugins/plugin_registry.h"
#include "core/text/cp932.h"

namespace ferulo::plugins {
namespace {

// Bounds for what a library hands over; anything beyond is taken as nonsense.
constexpr std::size_t kMaxTextBytes = 4096;
constexpr std::size_t kMaxIconBytes = 1 << 20;

// A path without a slash would make dlopen search the system's library folders.
std::string LoaderPath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string TextOf(const char* bytes, std::size_t limit) {
    return text::Cp932ToUtf8(std::string_view(bytes, strnlen(bytes, limit)));
}

// The dynamic symbol entry of `name` when the name resolves into this very library; null when
// it is missing or resolves into another one (a dependency exporting the same name).
const ElfW(Sym) * OwnExport(void* module, const char* name, void** address) {
    dlerror();
    *address = dlsym(module, name);
    link_map* own = nullptr;
    if (!*address || dlinfo(module, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr)
        return nullptr;
    Dl_info info{};
    link_map* holder = nullptr;
    if (dladdr1(*address, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0 ||
        holder != own)
        return nullptr;
    void* entry = nullptr;
    if (dladdr1(*address, &info, &entry, RTLD_DL_SYMENT) == 0)
        return nullptr;
    return static_cast<const ElfW(Sym)*>(entry);
}

unsigned SymbolType(const ElfW(Sym) * entry) {
    return ELF64_ST_TYPE(entry->st_info);  // the same in both ELF classes
}

// A NUL-terminated array of code page 932 text exported by this library; empty when absent.
std::string DataText(void* module, const char* name) {
    void* address = nullptr;
    const ElfW(Sym)* entry = OwnExport(module, name, &address);
    if (!entry || SymbolType(entry) != STT_OBJECT)
        return {};
    // The array's own size bounds the read when the library states it.
    std::size_t limit = kMaxTextBytes;
    if (entry->st_size > 0 && entry->st_size < limit)
        limit = entry->st_size;
    return TextOf(static_cast<const char*>(address), limit);
}

}  // namespace

std::unique_ptr<PluginEntry> PluginEntry::Load(const std::string& path) {
    std::unique_ptr<PluginEntry> entry(new PluginEntry());
    entry->path_ = path;
    // Opening anything but a file could block (a named pipe) or mean nothing (a folder).
    if (app::IsRegularFile(path))
        entry->module_ = dlopen(LoaderPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!entry->module_) {
        dlerror();  // nothing to report; clears the loader's message
        return entry;
    }

    if (auto name = reinterpret_cast<FeruloPlugInNameFunction>(entry->symbol("PlugInName"))) {
        if (const char* text = name())
            entry->name_ = TextOf(text, kMaxTextBytes);
    }
    if (auto icon = reinterpret_cast<FeruloPlugInIconFunction>(entry->symbol("PlugInIcon"))) {
        const FeruloPluginIcon* picture = icon();
        if (picture && picture->data && picture->size > 0 && picture->size <= kMaxIconBytes) {
            const auto* bytes = static_cast<const uint8_t*>(picture->data);
            entry->icon_.assign(bytes, bytes + picture->size);
        }
    }
    entry->version_ = DataText(entry->module_, "PlugInFileVersion");
    entry->legalText_ = DataText(entry->module_, "PlugInLegalCopyright");
    return entry;
}

PluginEntry::~PluginEntry() {
    if (!module_)
        return;
    // The library may stay mapped after dlclose (C++ libraries with unique symbols do), so its
    // own destructors are no dependable cue to close its windows.
    if (auto unload = reinterpret_cast<FeruloPlugInUnloadFunction>(symbol("PlugInUnload")))
        unload();
    dlclose(module_);
}

FeruloPluginExecuteFunction PluginEntry::lookUpExecute() {
    execute_ = reinterpret_cast<FeruloPluginExecuteFunction>(symbol("PluginExecute"));
    return execute_;
}

// Only a function counts: calling into data would crash.
void* PluginEntry::symbol(const char* name) const {
    if (!module_)
        return nullptr;
    void* address = nullptr;
    const ElfW(Sym)* entry = OwnExport(module_, name, &address);
    if (!entry)
        return nullptr;
    unsigned type = SymbolType(entry);
    return type == STT_FUNC || type == STT_GNU_IFUNC ? address : nullptr;
}

void LoadPlugins(PluginList& list, const std::string& pluginFolder, bool enabled) {
    list.clear();
    if (!enabled)
        return;
    for (const FoundPlugin& found : FindPlugins(pluginFolder)) {
        if (found.enabled)
            list.push_back(PluginEntry::Load(found.path));
    }
}

}  // namespace ferulo::plugins
