#pragma once
// Loading and saving the CAD exchange formats (DXF, Jw_cad, SXF) over a document, with the layer
// mapping state that the load and save operations share.
//
// Loads add to the document (numbers continue above the present ones) with the attributes of the
// file: colours as palette numbers 0..31, line types 0..31, widths 0..20, hidden elements hidden.
// Elements go on layers named as in the source unless a mapping says otherwise. A load that fails
// leaves the document as it was; a load that had to skip content succeeds and lists warnings.
#include <string>
#include <vector>

#include "cad/Document.h"

namespace cad::formats {

class CadFiles {
 public:
  explicit CadFiles(Document& doc) : doc_(doc) {}

  // Import: elements of the source layers named in `src` go on the layers named in `dst` (same
  // position); "*" in `src` stands for every layer. Export: the names of the layers to write.
  // Both lists empty: no mapping, every layer is written. Refused when the lengths differ.
  bool SetDXFImportLayer(const std::vector<std::string>& src, const std::vector<std::string>& dst);
  // Jw_cad import: element of source layer k (group * 16 + layer) goes on document layer
  // layers[k]. `upper` is the last index given (255); fewer entries are refused.
  bool SetJwcImportLayer(int upper, const std::vector<int>& layers);
  void clearLayerMapping();

  bool LoadDXFFile(const std::string& path);
  bool LoadJwcFile(const std::string& path);  // .jww and .jwc
  bool LoadSXFFile(const std::string& path);  // .sfc
  bool SaveDXFFile(const std::string& path);
  bool SaveJWCFile(const std::string& path);
  bool SaveSXFFile(const std::string& path);

  // By the file's extension (.dxf, .jww, .jwc, .sfc, .p21), without regard to case.
  bool LoadCadFile(const std::string& path);
  bool SaveCadFile(const std::string& path);  // .dxf, .jwc, .sfc

  void setProgress(ProgressFn fn) { progress_ = std::move(fn); }
  // Why the last operation failed (also set as the document's last error).
  const std::string& lastError() const { return error_; }
  // What the last load or save skipped or changed.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  bool load(const std::string& path, int kind);
  bool save(const std::string& path, int kind);
  bool fail(std::string msg);
  void progress(int pct) const {
    if (progress_) progress_(pct);
  }

  Document& doc_;
  ProgressFn progress_;
  std::string error_;
  std::vector<std::string> warnings_;
  std::vector<std::string> dxfSrc_, dxfDst_;
  std::vector<int> jwcLayers_;
};

}  // namespace cad::formats
