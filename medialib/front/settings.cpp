/*
 * Maps layout names to the stored enum and back, ignoring case on the way in and taking an empty
 * name as Text.
 */
#include "settings.h"

#include "ascii_text.h"

namespace medialib {

bool Settings::set_inform_layout(std::string_view name) {
    if (name.empty() || same_ignoring_case(name, "Text"))
        layout_ = InformLayout::Text;
    else if (same_ignoring_case(name, "CSV"))
        layout_ = InformLayout::Csv;
    else
        return false;
    return true;
}

std::string_view inform_layout_name(InformLayout layout) {
    return layout == InformLayout::Csv ? "CSV" : "Text";
}

} // namespace medialib
