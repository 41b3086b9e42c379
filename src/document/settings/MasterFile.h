#pragma once
// The master data file "TAVMst.Dat" of the current (project) folder: finish parts ("A"),
// finishes ("B"), part classes, fittings ("F") and the other kinds, one tab-separated line each.
#include <string>
#include <vector>

namespace document {

// The lines read last, in file order (UTF-8); lives while the program runs.
const std::vector<std::string>& masterLines();

// Empties the list, copies the system folder's "TAVMST.DAT" into `currentFolder` when that folder
// has no master file, and reads every line. Also renews the fitting table of the formula
// calculator. False (list empty, `error` set) when neither file can be read.
bool IO_ReadMasterFile(const std::string& currentFolder, std::string* error = nullptr);

}  // namespace document
