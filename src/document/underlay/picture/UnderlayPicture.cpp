/*
 * Places underlay pictures in the drawing and answers room and snap requests on them.
 * forEachPicture turns each visible bitmap element on a visible layer into a PlacedPicture: an
 * origin at the picture's top-left plus a drawing-space step per pixel rightwards and downwards.
 * visiblePictures orders these by z-order, and pictureAt picks the topmost one holding a point.
 * pictureWalls keeps one PictureWalls analysis per live image in a list guarded by a mutex, so
 * repeated clicks reuse it. findPictureRoom and snapToPictureWalls map the seed into pixels, query
 * the analysis and map the answer back into the drawing.
 */
#include "document/underlay/picture/UnderlayPicture.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"

namespace document {

// An affine map: the origin plus `right` times the column plus `down` times the row.
cad::Point2 PlacedPicture::toDrawing(PixelPoint p) const {
  return {origin.x + right.x * p.x + down.x * p.y, origin.y + right.y * p.x + down.y * p.y};
}

// Inverts toDrawing by Cramer's rule. With origin (10, 20), right (2, 0) and down (0, -2), det is
// -4 and the point (14, 16) maps back to pixel (2, 2).
PixelPoint PlacedPicture::toPixels(cad::Point2 p) const {
  const double det = right.x * down.y - right.y * down.x;
  // A placement with parallel or zero steps has no inverse; (-1, -1) lies off every picture, so
  // pictureAt skips it.
  if (det == 0) return {-1, -1};
  const double dx = p.x - origin.x, dy = p.y - origin.y;
  return {(dx * down.y - dy * down.x) / det, (right.x * dy - right.y * dx) / det};
}

// A picture scaled unevenly gets the mean of its two step lengths.
double PlacedPicture::unitsPerPixel() const {
  return (std::hypot(right.x, right.y) + std::hypot(down.x, down.y)) / 2;
}

namespace {

// Every visible picture, with its z-order, to `use`.
template <typename Use>
void forEachPicture(const cad::Document& doc, Use use) {
  const cad::ElementStore& store = doc.elements();
  cad::Element scratch;
  for (int32_t no : store.numbers()) {
    const cad::ElementStore::Slot* s = store.slot(no);
    if (!s || s->elmType() != cad::ElmType::Bitmap || !s->visible()) continue;
    std::string name;
    bool current, visible, selectable;
    if (!doc.GetLayerNoInfo(s->attrs().layer, name, current, visible, selectable) || !visible) continue;
    const cad::Element& e = store.get(*s, no, scratch);
    auto img = doc.image(e.kind);
    if (!img || e.pts.size() < 3 || img->size().isEmpty()) continue;
    // The bottom edge is divided by the width, and the left edge (top-left down to bottom-left) by
    // the height, giving drawing units per pixel.
    const double w = img->size().width(), h = img->size().height();
    // pts: bottom-left, bottom-right, top-left.
    use(PlacedPicture{no, img, e.pts[2],
                      {(e.pts[1].x - e.pts[0].x) / w, (e.pts[1].y - e.pts[0].y) / w},
                      {(e.pts[0].x - e.pts[2].x) / h, (e.pts[0].y - e.pts[2].y) / h}},
        s->zOrder());
  }
}

}  // namespace

std::vector<PlacedPicture> visiblePictures(const cad::Document& doc) {
  std::vector<std::pair<double, PlacedPicture>> all;
  forEachPicture(doc, [&](PlacedPicture pic, double z) { all.emplace_back(z, std::move(pic)); });
  // A stable sort keeps store order among pictures of equal z.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PlacedPicture> out;
  for (auto& [z, pic] : all) out.push_back(std::move(pic));
  return out;
}

std::optional<PlacedPicture> pictureAt(const cad::Document& doc, cad::Point2 p) {
  std::optional<PlacedPicture> best;
  double bestZ = 0;
  forEachPicture(doc, [&](PlacedPicture pic, double z) {
    // Only a strictly lower z is skipped, so among equal z-orders the last picture in store order
    // that holds the point wins.
    if (best && z < bestZ) return;
    const PixelPoint q = pic.toPixels(p);
    const QSize size = pic.image->size();
    if (!(q.x >= 0 && q.y >= 0 && q.x < size.width() && q.y < size.height())) return;
    best = std::move(pic);
    bestZ = z;
  });
  return best;
}

double autoAreaDoorGap() {
  // Falls back to 1000 drawing units when iniNumber yields nothing for the setting within 100 to
  // 5000.
  const auto n = iniNumber(profileRead(systemIniPath(), "AutoArea", "DoorGap"), 100, 5000);
  return n ? double(*n) : 1000.0;
}

namespace {

// The weak_ptr lets a cached analysis outlive nothing but itself: once the image is gone, dropDead
// removes the entry. The raw pointer serves as the identity key.
struct Kept {
  std::weak_ptr<const cad::RasterImage> image;
  const cad::RasterImage* key = nullptr;
  long gapPx = 0;
  std::shared_ptr<const PictureWalls> walls;
};

std::mutex& keptLock() {
  static std::mutex m;
  return m;
}
std::vector<Kept>& kept() {
  static std::vector<Kept> k;
  return k;
}

// Analyses of pictures no longer alive are dropped (called under the lock).
void dropDead() {
  auto& k = kept();
  std::erase_if(k, [](const Kept& e) { return e.image.expired(); });
}

}  // namespace

std::shared_ptr<const PictureWalls> pictureWalls(const PlacedPicture& pic, double gap) {
  if (!pic.image) return nullptr;
  const QImage& img = pic.image->image();
  if (img.isNull()) return nullptr;
  // A door wider than a quarter of the picture is no door (an uncalibrated drawing in paper units).
  const double perPixel = pic.unitsPerPixel();
  double gapPx = perPixel > 0 ? gap / perPixel : 0;
  // The door width in pixels is kept between 4 and a quarter of the shorter side. For example,
  // 1000 units at 10 units per pixel is 100 px, which a 300×200 picture clamps to 50.
  gapPx = std::clamp(gapPx, 4.0, std::max(4.0, std::min(img.width(), img.height()) / 4.0));
  // Rounding lets door widths within half a pixel of each other share one analysis.
  const long key = std::lround(gapPx);
  {
    std::lock_guard lock(keptLock());
    dropDead();
    for (const Kept& k : kept())
      if (k.key == pic.image.get() && k.gapPx == key) return k.walls;
  }
  // The analysis runs outside the lock, so other lookups are not held up. Two threads may build
  // the same one, and the later one then replaces the earlier.
  auto walls = std::make_shared<const PictureWalls>(img, double(key));
  std::lock_guard lock(keptLock());
  dropDead();
  // One analysis per picture: another door width replaces it.
  std::erase_if(kept(), [&](const Kept& k) { return k.key == pic.image.get(); });
  kept().push_back({pic.image, pic.image.get(), key, walls});
  return walls;
}

size_t keptPictureAnalyses(size_t* bytes) {
  std::lock_guard lock(keptLock());
  dropDead();
  if (bytes) {
    *bytes = 0;
    for (const Kept& k : kept()) *bytes += k.walls->bytes();
  }
  return kept().size();
}

std::optional<UnderlayRoom> findPictureRoom(const cad::Document& doc, cad::Point2 seed, double gap) {
  auto pic = pictureAt(doc, seed);
  if (!pic) return std::nullopt;
  UnderlayRoom out;
  auto walls = pictureWalls(*pic, gap);
  if (!walls) return out;
  PictureRoom r = walls->roomAt(pic->toPixels(seed));
  out.status = r.status;
  if (r.status != PictureRoomStatus::Found) return out;
  for (const PixelPoint& q : r.outline) out.outline.push_back(pic->toDrawing(q));
  double a = 0;
  // The shoelace sum over the drawing-space corners; the absolute value makes the outline's
  // direction irrelevant.
  for (size_t i = 0; i < out.outline.size(); ++i) {
    const cad::Point2& u = out.outline[i];
    const cad::Point2& v = out.outline[(i + 1) % out.outline.size()];
    a += u.x * v.y - v.x * u.y;
  }
  out.area = std::abs(a) / 2;
  out.ok = out.area > 0;
  return out;
}

std::string pictureRoomReason(PictureRoomStatus s) {
  switch (s) {
    case PictureRoomStatus::Found: return "";
    case PictureRoomStatus::OutsidePicture: return "the seed is not on an underlay picture that can be read";
    case PictureRoomStatus::OnWall: return "the seed lies on a wall";
    case PictureRoomStatus::ReachesEdge: return "the region reaches the edge of the picture";
    case PictureRoomStatus::TooSmall: return "the region is too small for a room";
  }
  return "";
}

std::string pictureRoomReasonJa(PictureRoomStatus s) {
  switch (s) {
    case PictureRoomStatus::Found: return "";
    case PictureRoomStatus::OutsidePicture: return "下図の画像がありません。";
    case PictureRoomStatus::OnWall: return "指定した点は壁の上です。";
    case PictureRoomStatus::ReachesEdge: return "領域が画像の端まで続いています。";
    case PictureRoomStatus::TooSmall: return "部屋として小さすぎます。";
  }
  return "";
}

bool snapToPictureWalls(const cad::Document& doc, double x, double y, double radius, double& outX, double& outY) {
  auto pic = pictureAt(doc, {x, y});
  if (!pic) return false;
  // Snapping uses the configured door gap, so it shares an analysis with room finding only when
  // that same gap was passed there.
  auto walls = pictureWalls(*pic, autoAreaDoorGap());
  const double perPixel = pic->unitsPerPixel();
  if (!walls || !(perPixel > 0)) return false;
  PixelPoint q;
  // The radius is turned into pixels by the mean step length.
  if (!walls->snap(pic->toPixels({x, y}), radius / perPixel, q)) return false;
  const cad::Point2 p = pic->toDrawing(q);
  outX = p.x, outY = p.y;
  return true;
}

}  // namespace document
