/*
 * Saves the measurement list as an Excel file. The save dialog always offers .xlsx, and offers
 * .xls too when an office converter is found, with the two types ordered by the choice remembered
 * in the system folder's ini file. An .xlsx is written directly by writeMeasureWorkbook. An .xls
 * is first written as an .xlsx in a temporary folder, then converted by the headless converter,
 * and the result is copied into place through writeReplacing.
 */
#include "output/excel/ExcelOutput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "cad/FileExtension.h"
#include "document/files/FileChooser.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/ui/UiPort.h"
#include "output/excel/Workbook.h"
#include "output/excel/WorkbookFile.h"

namespace output {

namespace {

constexpr const char* kSection = "ExcelOut";
constexpr const char* kFilterKey = "Filter";
constexpr const char* kXlsxType = "Excelブック (*.xlsx)";
constexpr const char* kXlsType = "Excelブック (*.xls)";

// Uses the ini file found in the system folder, or, when findFile finds none, the path it would
// have there.
std::string systemIni() {
  return document::findFile(document::systemFolder(), document::kSystemFolderIni)
      .value_or(document::systemFolder() + document::kSystemFolderIni);
}

}  // namespace

ExcelFileTypes excelFileTypes(bool xlsFirst, bool converterFound) {
  ExcelFileTypes t;
  t.xlsOffered = converterFound;
  t.title = kExcelSaveTitle;
  if (!converterFound) {
    t.filter = kXlsxType;
    t.title += kXlsUnavailable;
  } else {
    // Qt preselects the first filter of the ";;" list, so the remembered type leads: xlsFirst true
    // puts the .xls filter before .xlsx.
    t.filter = xlsFirst ? std::string(kXlsType) + ";;" + kXlsxType : std::string(kXlsxType) + ";;" + kXlsType;
  }
  return t;
}

// Only the value "1" means .xls first; a missing key or any other value keeps .xlsx first.
bool excelXlsFirst() { return document::profileRead(systemIni(), kSection, kFilterKey) == "1"; }

bool setExcelXlsFirst(bool xls) { return document::profileWrite(systemIni(), kSection, kFilterKey, xls ? "1" : "0"); }

std::string findOfficeConverter() {
  // A set variable is used as it stands, without a search; if it is set to an empty value it
  // yields empty, which callers treat as no converter.
  if (const char* env = std::getenv("NORV_SOFFICE")) return env;
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString p = QStandardPaths::findExecutable(name);
    if (!p.isEmpty()) return p.toStdString();
  }
  return {};
}

std::string excelDefaultName(const std::string& drawingFileName) {
  // Drops the last four characters, the ".fdr" suffix, so "PLAN.FDR" becomes "PLAN"; other names
  // are proposed unchanged.
  if (cad::hasExtension(drawingFileName, {".fdr"})) return drawingFileName.substr(0, drawingFileName.size() - 4);
  return drawingFileName;
}

bool convertToXls(const std::string& converter, const std::string& xlsx, const std::string& target,
                  std::string& error) {
  QTemporaryDir work;
  if (!work.isValid()) {
    error = "一時フォルダーを作成できません。";
    return false;
  }
  // A profile of its own keeps the converter clear of an office program the user has open.
  const QString profile = "file://" + work.filePath("profile");
  QProcess p;
  p.start(QString::fromStdString(converter),
          {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "xls", "--outdir",
           work.filePath("out"), QString::fromStdString(xlsx)});
  // Waits 30 s for the converter to start and 180 s for it to finish; a timeout, a crash or a
  // non-zero exit code fails the conversion.
  if (!p.waitForStarted(30000)) {
    error = "変換プログラムを起動できません: " + converter;
    return false;
  }
  if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    error = ".xls形式への変換に失敗しました。";
    return false;
  }
  // The converter names its output after the input's base name, so "book.xlsx" becomes
  // out/book.xls.
  const QString made = work.filePath("out/" + QFileInfo(QString::fromStdString(xlsx)).completeBaseName() + ".xls");
  if (!QFile::exists(made)) {
    error = ".xls形式への変換に失敗しました。";
    return false;
  }
  return writeReplacing(target, error, [&](const std::string& tmp, std::string& err) {
    // QFile::copy does not overwrite an existing file, so the staged temporary name is removed
    // before the copy.
    QFile::remove(QString::fromStdString(tmp));
    if (!QFile::copy(made, QString::fromStdString(tmp))) {
      err = "ファイルを書き込めません: " + target;
      return false;
    }
    return true;
  });
}

std::optional<std::string> Excel_Output(const cad::CadControl& view) {
  const document::OpenDrawing& od = document::openDrawing();
  const std::string converter = findOfficeConverter();
  const ExcelFileTypes types = excelFileTypes(excelXlsFirst(), !converter.empty());
  document::SaveRequest req;
  req.file.title = types.title;
  req.file.filter = types.filter;
  req.file.directory = od.folder;
  req.file.fileName = excelDefaultName(od.fileName);
  req.file.defaultSuffix = "xlsx";
  // A name typed without either extension gets the workbook's, before an existing file is asked about.
  req.extensions = {".xlsx", ".xls"};
  req.title = kExcelTitle;
  // Refuses a name that is only an extension, and an .xls name when no converter can make it, so
  // the dialog stays open for another choice.
  req.accept = [&](const std::string& path) {
    const std::string name = document::fileNameOf(path);
    if (name == ".xlsx" || name == ".xls") {
      ui::MsgBox(kExcelNoName, ui::Buttons::Ok, kExcelTitle, ui::Icon::Exclamation);
      return false;
    }
    if (cad::hasExtension(path, {".xls"}) && !types.xlsOffered) {
      ui::MsgBox(kXlsRefused, ui::Buttons::Ok, kExcelTitle, ui::Icon::Exclamation);
      return false;
    }
    return true;
  };
  const std::optional<std::string> chosen = document::chooseSavePath(req);
  if (!chosen) return std::nullopt;
  const std::string path = *chosen;
  const bool xls = cad::hasExtension(path, {".xls"});
  // The chosen type is remembered before writing, whether or not the write then succeeds.
  setExcelXlsFirst(xls);

  std::string error;
  bool ok = false;
  {
    ui::BusyCursor busy;
    if (!xls) {
      ok = writeMeasureWorkbook(view, path, error);
    } else {
      // The temporary folder must outlive the conversion; it is removed, with book.xlsx inside it,
      // at the end of this block.
      QTemporaryDir work;
      const std::string xlsx = work.filePath("book.xlsx").toStdString();
      ok = work.isValid() && writeMeasureWorkbook(view, xlsx, error) && convertToXls(converter, xlsx, path, error);
      if (!work.isValid()) error = "一時フォルダーを作成できません。";
    }
  }
  if (!ok) {
    ui::MsgBox(error, ui::Buttons::Ok, kExcelTitle, ui::Icon::Critical);
    return std::nullopt;
  }
  ui::MsgBox(kExcelDone, ui::Buttons::Ok, kExcelTitle, ui::Icon::Information);
  return path;
}

}  // namespace output
