#pragma once

#include "platform/graphics/metafile/device_context.h"

namespace metafile {

// Follows the records that only change the device context: its mapping, settings, objects and
// saved states. The player and the frame of a plain WMF both start from it, so that both see the
// records alike.
class ContextRecords {
public:
    ContextRecords(const PlaySetup& setup, const QTransform& deviceToPage, const QRect& page)
        : dc_(setup, deviceToPage, page)
    {
    }

    void operator()(const record::SetMapMode& r) { dc_.setMapMode(r.mode); }
    void operator()(const record::SetOrigin& r) { dc_.setOrigin(r.space, r.at); }
    void operator()(const record::OffsetOrigin& r) { dc_.offsetOrigin(r.space, r.by); }
    void operator()(const record::SetExtent& r) { dc_.setExtent(r.space, r.size); }
    void operator()(const record::ScaleExtent& r)
    {
        dc_.scaleExtent(r.space, r.xNum, r.xDenom, r.yNum, r.yDenom);
    }
    void operator()(const record::SetWorldTransform& r) { dc_.setWorldTransform(r.transform); }
    void operator()(const record::ModifyWorldTransform& r) { dc_.modifyWorldTransform(r.transform, r.mode); }
    void operator()(const record::SetInteger& r);
    void operator()(const record::SetColour& r);
    void operator()(const record::SetMiterLimit& r) { dc_.state().miterLimit = r.limit; }
    void operator()(const record::SetTextCharExtra& r) { dc_.state().charExtra = r.extra; }
    void operator()(const record::SetTextJustification& r) { dc_.setTextJustification(r.extra, r.breaks); }
    void operator()(const record::SaveDC&) { dc_.save(); }
    void operator()(const record::RestoreDC& r) { dc_.restore(r.which); }
    void operator()(const record::CreateObject& r) { dc_.createObject(r.slot, r.object); }
    void operator()(const record::DeleteObject& r) { dc_.deleteObject(r.slot); }

protected:
    DeviceContext dc_;
};

} // namespace metafile
