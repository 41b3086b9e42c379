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

// IO_ReadMasterFile for the commands: a drawing without a folder reads the system folder's file
// in place. A failure is told to the user ("マスタファイルが読み込めません: …") once until a read
// succeeds again, and the fittings of an earlier file are forgotten, so a formula never goes on
// with codes of another project.
bool loadMasterFile(const std::string& currentFolder);

}  // namespace document
