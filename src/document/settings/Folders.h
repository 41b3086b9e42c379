#pragma once
// The program folder (settings and shipped data) and the system folder (shared master data):
//   program folder: $NORV_HOME, else ~/.local/share/norv/
//   system folder:  $NORV_SYSTEM, else the program folder + "NORV/SYSTEM/"
// Both are returned with a trailing "/". On first start the program folder is created and filled
// from the shipped data folder: $NORV_DATA, else share/norv/data beside the program's bin/ folder
// (<prefix>/share/norv/data when installed; the build tree has the same layout).
// File names are looked up without regard to letter case ("System.Ini" finds "system.ini").
#include <optional>
#include <string>

namespace document {

std::string programFolder();
std::string systemFolder();
std::string shippedDataFolder();  // empty when none is found
// The folder of the running program, or empty when it cannot be told.
std::string programLocation();

// Creates the folders, seeds a new (or empty) program folder from the shipped data, gives the
// system folder its master file when it has none, and points the engine at "Hatch.ini".
// False with a message when a folder cannot be created, or when a new program folder finds no
// shipped data (it is then left empty, to be seeded by a later start).
bool prepareFolders(std::string* error = nullptr);

// A bare file name from a user or a file: not empty, no "/" or "\", not "." or "..", no control
// characters.
bool isSafeName(const std::string& name);
// dir + name, where `name` may hold "/"-separated components each checked by isSafeName; each
// component is matched without regard to letter case. The path of the existing file, or dir +
// name as spelled when none exists; nullopt for an unsafe name.
std::optional<std::string> findFile(const std::string& dir, const std::string& name);
// Whether findFile finds an existing file.
bool fileExists(const std::string& dir, const std::string& name);
// Path of an existing file of that name in the folder, or empty.
std::string existingFile(const std::string& dir, const std::string& name);

// The shipped data relative to the installation prefix.
inline constexpr const char* kShippedDataFolder = "share/norv/data";

// Paths of the program folder's files.
inline constexpr const char* kSystemIni = "System.Ini";
inline constexpr const char* kHatchIni = "Hatch.ini";
inline constexpr const char* kCheckPart = "Check.Prt";
inline constexpr const char* kFormData = "Formdata.ini";
inline constexpr const char* kFormDataTmp = "FormdataTmp.ini";
inline constexpr const char* kMasterFile = "TAVMst.Dat";        // in the current folder
inline constexpr const char* kSystemMasterFile = "TAVMST.DAT";  // in the system folder
inline constexpr const char* kSystemFolderIni = "SYSTEM.INI";   // in the system folder

}  // namespace document
