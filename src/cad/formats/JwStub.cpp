/*
 * Definitions of readJwc and writeJwc that refuse every call by throwing FormatError.
 */
#include "cad/formats/Readers.h"
namespace cad::formats {
Imported readJwc(const std::string&, const Palette&) { throw FormatError("Jw_cad files cannot be read yet"); }
std::string writeJwc(const Exported&, const Palette&, std::vector<std::string>&) { throw FormatError("Jw_cad files cannot be written yet"); }
}
