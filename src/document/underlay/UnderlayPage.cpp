/*
 * Stores a bitmap's page index and page count as two int16 user-area values and reads them back;
 * recordUnderlayPage writes them after placement, and underlayPage returns them only when they are
 * consistent.
 */
#include "document/underlay/UnderlayPage.h"

namespace document {

namespace {
constexpr int kPage = 0, kCount = 2;
}

bool setUnderlayPage(cad::Document& doc, int32_t picture, int page, int count) {
  // Pages count from 0 and both values must fit int16_t, so page 3 of count 3 is refused.
  if (page < 0 || count < 1 || page >= count || count > INT16_MAX) return false;
  return doc.SetUserAreaInt(picture, kPage, int16_t(page)) && doc.SetUserAreaInt(picture, kCount, int16_t(count));
}

std::optional<UnderlayPage> underlayPage(const cad::Document& doc, int32_t picture) {
  const cad::Element* e = doc.DrawElement(picture);
  if (!e || e->type != cad::ElmType::Bitmap || doc.userDataSize(picture) < kCount + 2) return std::nullopt;
  UnderlayPage p{doc.GetUserAreaInt(picture, kPage), doc.GetUserAreaInt(picture, kCount)};
  if (p.count < 1 || p.page < 0 || p.page >= p.count) return std::nullopt;
  return p;
}

int32_t recordUnderlayPage(cad::Document& doc, int32_t picture, int page, int count) {
  // Element 0 gets no record, and a failed write still returns the element number.
  if (picture) setUnderlayPage(doc, picture, page, count);
  return picture;
}

}  // namespace document
