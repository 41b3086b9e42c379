#pragma once
// Which page of how many a placed underlay picture shows, kept in the picture's user data, so
// that a reload of a revised file takes the same page and notices when the page count changed.
#include <cstdint>
#include <optional>

#include "cad/Document.h"

namespace document {

struct UnderlayPage {
  int16_t page = 0;   // from 0
  int16_t count = 0;  // pages of the file
};

bool setUnderlayPage(cad::Document& doc, int32_t picture, int page, int count);
// nullopt for a picture placed without this record.
std::optional<UnderlayPage> underlayPage(const cad::Document& doc, int32_t picture);

// The picture's element number, or 0 when placing it failed; the record is written on success.
int32_t recordUnderlayPage(cad::Document& doc, int32_t picture, int page, int count);

}  // namespace document
