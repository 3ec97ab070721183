/*
 * Stores integer and colour settings in the current state just as the record gives them, unchecked
 * for range. None of them enters the mapping or the clip, so no cached mapping or clip generation
 * needs refreshing here.
 */
#include "platform/graphics/metafile/context_records.h"

namespace metafile {

void ContextRecords::operator()(const record::SetInteger& r)
{
    DcState& s = dc_.state();
    switch (r.setting) {
    case record::Setting::BkMode:
        s.bkMode = r.value;
        break;
    case record::Setting::PolyFillMode:
        s.polyFillMode = r.value;
        break;
    case record::Setting::Rop2:
        s.rop2 = r.value;
        break;
    case record::Setting::TextAlign:
        s.textAlign = r.value;
        break;
    case record::Setting::ArcDirection:
        s.arcDirection = r.value;
        break;
    }
}

void ContextRecords::operator()(const record::SetColour& r)
{
    (r.which == record::ColourSetting::Text ? dc_.state().textColour : dc_.state().bkColour) = r.colour;
}

} // namespace metafile
