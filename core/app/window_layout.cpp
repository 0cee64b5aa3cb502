#include "core/app/window_layout.h"

#include <type_traits>
#include <variant>
#include <vector>

#include "core/app/file_io.h"
#include "core/app/profile_file.h"
#include "core/text/cp932.h"

namespace ferulo::app {
namespace {

struct LayoutValue {
    std::string_view section;
    std::string key;
    std::variant<uint16_t*, int32_t*> value;
};

void AddPane(std::vector<LayoutValue>& values, std::string_view section,
             std::string_view sizePrefix, PaneLayout& pane) {
    auto sizeKey = [&](std::string_view name) {
        return std::string(sizePrefix) + std::string(name);
    };
    values.push_back({section, sizeKey("sizeHorzCX"), &pane.sizeHorzCX});
    values.push_back({section, sizeKey("sizeHorzCY"), &pane.sizeHorzCY});
    values.push_back({section, sizeKey("sizeVertCX"), &pane.sizeVertCX});
    values.push_back({section, sizeKey("sizeVertCY"), &pane.sizeVertCY});
    values.push_back({section, sizeKey("sizeFloatCX"), &pane.sizeFloatCX});
    values.push_back({section, sizeKey("sizeFloatCY"), &pane.sizeFloatCY});
    values.push_back({section, "sizeFloatX", &pane.sizeFloatX});
    values.push_back({section, "sizeFloatY", &pane.sizeFloatY});
    values.push_back({section, "DocPos", &pane.DocPos});
}

// Every number of the layout in the order it is written.
std::vector<LayoutValue> LayoutValues(WindowLayout& layout) {
    WinPos& pos = layout.winPos;
    std::vector<LayoutValue> values = {
        {"WinPos", "left", &pos.left},       {"WinPos", "top", &pos.top},
        {"WinPos", "right", &pos.right},     {"WinPos", "bottom", &pos.bottom},
        {"WinPos", "showCmd", &pos.showCmd}, {"WinPos", "showChildCmd", &pos.showChildCmd},
    };
    AddPane(values, "wndMyBar", "", layout.favoritePane);
    AddPane(values, "wndMyBarDoc", "doc", layout.documentPane);
    values.push_back({"wndPluginBar", "DocPos", &layout.pluginBar.DocPos});
    values.push_back({"wndPluginBar", "sizeFloatX", &layout.pluginBar.sizeFloatX});
    values.push_back({"wndPluginBar", "sizeFloatY", &layout.pluginBar.sizeFloatY});
    return values;
}

}  // namespace

std::optional<std::string> ReadRebarText(const ProfileFile& file) {
    int64_t length = GetNumber(file, "Rebar", "strlen").value_or(0);
    if (length <= 0)
        return std::nullopt;
    std::optional<std::string> text = file.Get("Rebar", "Rebar");
    if (!text)
        return std::nullopt;
    std::string_view cut = text::Cp932Prefix(*text, static_cast<std::size_t>(length));
    if (cut.empty())
        return std::nullopt;
    return std::string(cut);
}

bool LoadWindowLayout(WindowLayout& layout, const std::string& iniPath) {
    layout = WindowLayout{};
    if (!IsRegularFile(iniPath))
        return false;
    ProfileFile file;
    file.Load(iniPath);
    layout.placementStored = GetNumber(file, "WinPos", "left").has_value() &&
                             GetNumber(file, "WinPos", "right").has_value();
    for (const LayoutValue& v : LayoutValues(layout)) {
        std::optional<int64_t> number = GetNumber(file, v.section, v.key);
        if (!number)
            continue;
        // Only the low bits of the value's width are kept.
        std::visit(
            [&](auto* target) { *target = static_cast<std::decay_t<decltype(*target)>>(*number); },
            v.value);
    }
    if (std::optional<std::string> rebar = ReadRebarText(file))
        layout.rebarText = *rebar;
    return true;
}

bool SaveWindowLayout(const WindowLayout& layout, const std::string& iniPath) {
    ProfileFile file;
    // A file we cannot read must not be replaced by one that lacks its other content.
    if (!file.Load(iniPath) && IsRegularFile(iniPath))
        return false;
    WindowLayout copy = layout;
    for (const LayoutValue& v : LayoutValues(copy)) {
        std::visit([&](auto* source) { file.Set(v.section, v.key, std::to_string(*source)); },
                   v.value);
    }
    file.Set("Rebar", "strlen", std::to_string(text::Cp932Length(layout.rebarText)));
    file.Set("Rebar", "Rebar", layout.rebarText);
    return file.Save(iniPath);
}

}  // namespace ferulo::app
