#pragma once

// The pictures the register windows draw for themselves.

#include <QPixmap>

namespace lw::reports {

// A 16 x 16 tick (cleared, posted).
const QPixmap& TickImage();

enum class FunnelMark { None, Crossed, Plus };
// A 16 x 16 filter funnel, plain, crossed out (remove) or with a plus (custom).
QPixmap FunnelImage(FunnelMark mark = FunnelMark::None);

}  // namespace lw::reports
