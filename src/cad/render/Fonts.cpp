/*
 * Maps the font family names that drawings use to fonts that can be drawn here. The common
 * Japanese Windows family names get process-wide substitutions once. drawingFont then resolves
 * each requested name through a shared cache, falling back to a serif or sans family with Japanese
 * glyphs.
 */
#include "cad/render/Fonts.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <mutex>

namespace cad {

namespace {
const char* const kGothic = "Noto Sans CJK JP";
const char* const kMincho = "Noto Serif CJK JP";

bool isMinchoName(const QString& n) { return n.contains(QStringLiteral("明朝")) || n.contains("Mincho", Qt::CaseInsensitive); }
}  // namespace

void installFontSubstitutions() {
  static std::once_flag once;
  // call_once keeps the substitutions from being inserted twice, even when several threads draw at
  // once.
  std::call_once(once, [] {
    const QStringList gothic = {QStringLiteral("ＭＳ　ゴシック"), QStringLiteral("ＭＳ ゴシック"),
                                QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ　Ｐゴシック"),
                                QStringLiteral("MS Gothic"),       QStringLiteral("MS PGothic"),
                                QStringLiteral("MS UI Gothic"),    QStringLiteral("メイリオ")};
    const QStringList mincho = {QStringLiteral("ＭＳ　明朝"), QStringLiteral("ＭＳ 明朝"),
                                QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("ＭＳ　Ｐ明朝"),
                                QStringLiteral("MS Mincho"),   QStringLiteral("MS PMincho")};
    for (const QString& n : gothic) QFont::insertSubstitutions(n, {kGothic, QStringLiteral("Noto Sans CJK JP")});
    for (const QString& n : mincho) QFont::insertSubstitutions(n, {kMincho, kGothic});
  });
}

QFont drawingFont(const std::string& family, int pixelSize) {
  // Called first so that the substitutes() check below already sees the registered names.
  installFontSubstitutions();
  // Resolving a family through the font database is costly; texts repeat a handful of names.
  static QHash<QString, QString> resolved;
  static std::mutex m;
  QString name = QString::fromStdString(family);
  QString fam;
  {
    std::lock_guard<std::mutex> lock(m);
    auto it = resolved.find(name);
    if (it != resolved.end()) {
      fam = *it;
    } else {
      fam = name;
      // An empty name, or one neither installed nor substituted, falls back: names containing the
      // mincho words get the serif family, all others the sans one. The result is cached under the
      // name as given.
      if (fam.isEmpty() || (!QFontDatabase::hasFamily(fam) && QFont::substitutes(fam).isEmpty()))
        fam = isMinchoName(fam) ? QString(kMincho) : QString(kGothic);
      resolved.insert(name, fam);
    }
  }
  QFont f(fam);
  // A zero or negative size from a tiny zoom becomes 1.
  f.setPixelSize(std::max(1, pixelSize));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

}  // namespace cad
