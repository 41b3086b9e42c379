#pragma once
// The Excel output of the measurement list: asks where to save (the type chosen last time offered
// first), writes the workbook and tells the user. The .xls type is made by converting the
// workbook with an office suite's headless converter ("soffice"); without one it is not offered.
#include <optional>
#include <string>

#include "cad/CadControl.h"

namespace output {

inline constexpr const char* kExcelTitle = "Excel出力";
inline constexpr const char* kExcelDone = "Excel出力が完了しました。";
inline constexpr const char* kExcelNoName = "ファイル名を入力してください。";
inline constexpr const char* kExcelSaveTitle = "新しいファイルの保存";
// Told with the save dialog when the .xls type cannot be made.
inline constexpr const char* kXlsUnavailable = "（.xls形式は LibreOffice (soffice) がないため選べません）";
inline constexpr const char* kXlsRefused = ".xls形式で保存するには LibreOffice (soffice) が必要です。";

// The file types of the save dialog.
struct ExcelFileTypes {
  std::string filter;     // Qt filter list, the remembered type first
  bool xlsOffered = false;
  std::string title;      // the dialog title, with the reason when .xls is not offered
};
ExcelFileTypes excelFileTypes(bool xlsFirst, bool converterFound);

// The remembered type: SYSTEM.INI of the system folder, [ExcelOut] Filter ("1" = .xls first).
bool excelXlsFirst();
bool setExcelXlsFirst(bool xls);

// The converter program, or empty when none is installed ($NORV_SOFFICE overrides the search).
std::string findOfficeConverter();

// The proposed name: the open drawing's file name without a final ".FDR" (any letter case).
std::string excelDefaultName(const std::string& drawingFileName);

// Converts a finished .xlsx into an .xls at `target` (written beside it and renamed over it).
bool convertToXls(const std::string& converter, const std::string& xlsx, const std::string& target,
                  std::string& error);

// The whole output, as the list window's button starts it. Returns the path written, or nullopt
// when the user cancelled or the output failed (the user has been told).
std::optional<std::string> Excel_Output(const cad::CadControl& view);

}  // namespace output
