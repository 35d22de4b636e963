#pragma once
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace controlcommon {

// Whether the painter smooths its edges.
enum class Edges { Smooth, Sharp };

// A transparent picture of width x height pixels that paint draws; the windows' small
// pictures are drawn in code rather than shipped as files.
QPixmap paintedPicture(int width, int height, const std::function<void(QPainter&)>& paint,
                       Edges edges = Edges::Smooth);

}  // namespace controlcommon
