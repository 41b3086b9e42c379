// norv-cli info FILE.FDR: what a drawing holds, as JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>
#include <map>

#include "cad/Document.h"
#include "cli/Verb.h"

namespace cli {
// The records of group elements and the drawing header (InfoRecords.cpp).
QJsonValue recordJson(const cad::Document& doc, int32_t groupElm);
// Both are defined in InfoRecords.cpp; recordJson returns null when a group has no record.
QJsonObject headerJson(const cad::Document& doc);
}  // namespace cli

namespace {

// Any element type not listed here is named "none", and that name is also the key in "counts".
const char* typeName(cad::ElmType t) {
  switch (t) {
    case cad::ElmType::Point: return "point";
    case cad::ElmType::Line: return "line";
    case cad::ElmType::Circle: return "circle";
    case cad::ElmType::Arc: return "arc";
    case cad::ElmType::Poly: return "poly";
    case cad::ElmType::Ellipse: return "ellipse";
    case cad::ElmType::EllipseArc: return "ellipseArc";
    case cad::ElmType::Bezier: return "bezier";
    case cad::ElmType::Dimension: return "dimension";
    case cad::ElmType::Text: return "text";
    case cad::ElmType::String: return "string";
    case cad::ElmType::Part: return "part";
    case cad::ElmType::PartDef: return "partDef";
    case cad::ElmType::Bitmap: return "bitmap";
    case cad::ElmType::Hatch: return "hatch";
    case cad::ElmType::Group: return "group";
    case cad::ElmType::Paint: return "paint";
    case cad::ElmType::Spline: return "spline";
    case cad::ElmType::Meta: return "meta";
    default: return "none";
  }
}

// This helper lives in its own anonymous namespace, so it does not clash with the one in
// InfoRecords.cpp.
QString qs(const std::string& s) { return QString::fromStdString(s); }

int runInfo(const std::vector<std::string>& args) {
  std::string path;
  bool withElements = false;
  // The (offset, type) pairs are kept in command-line order.
  std::vector<std::pair<int, std::string>> ua;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--elements") {
      withElements = true;
    } else if (a == "--ua" && i + 1 < args.size()) {
      const std::string& uaArg = args[++i];
      // The text is split at the first colon: the offset comes before it and the type after it.
      size_t colon = uaArg.find(':');
      if (colon == std::string::npos) return cli::fail("--ua needs OFFSET:TYPE, not " + uaArg);
      std::string type = uaArg.substr(colon + 1);
      if (type != "int16" && type != "int32" && type != "double" && type != "text")
        return cli::fail("--ua type must be int16, int32, double or text");
      const std::string number = uaArg.substr(0, colon);
      char* end = nullptr;
      long off = std::strtol(number.c_str(), &end, 10);
      // strtol works in base 10, and the `*end` test rejects trailing text, so "12a:int16" fails.
      // The offset must lie from 0 to kMaxUserBytes-1.
      if (!end || *end || off < 0 || off >= cad::kMaxUserBytes) return cli::fail("bad --ua offset in " + uaArg);
      ua.emplace_back(int(off), type);
    } else if (!a.empty() && a[0] == '-') {
      return cli::fail("unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return cli::fail("one drawing file only");
    }
  }
  if (path.empty()) return cli::fail("usage: info FILE.FDR [--elements] [--ua OFFSET:TYPE ...]");
  cad::Document doc;
  if (!doc.LoadFile(path)) return cli::fail("cannot read " + path + ": " + doc.lastError());

  QJsonObject root;
  root["dataVersion"] = doc.DataVersion();
  const auto& da = doc.drawArea();
  root["drawArea"] = QJsonObject{{"x1", da.x1}, {"y1", da.y1}, {"x2", da.x2}, {"y2", da.y2}, {"scale", da.scale}};
  // The element numbers of each layer and of each type name are counted in one pass over the
  // elements.
  std::map<int, int> perLayer;
  std::map<std::string, int> perType;
  for (const auto& [no, e] : doc.elements()) {
    perLayer[e.attr.layer]++;
    perType[typeName(e.type)]++;
  }
  QJsonArray layers;
  // Every layer from 0 to kLayerCount-1 is listed, and perLayer[i] gives 0 for a layer with no
  // elements.
  for (int i = 0; i < cad::kLayerCount; ++i) {
    const auto& l = doc.layer(i);
    layers.append(QJsonObject{{"no", i}, {"name", qs(l.name)}, {"current", l.current}, {"visible", l.visible},
                              {"selectable", l.selectable}, {"elements", perLayer[i]}});
  }
  root["layers"] = layers;
  QJsonArray groups;
  // A second pass collects only the groups, each with its member element numbers.
  for (const auto& [no, e] : doc.elements()) {
    if (e.type != cad::ElmType::Group) continue;
    QJsonArray mem;
    for (int32_t m : e.members) mem.append(m);
    QJsonObject g{{"name", qs(e.name)}, {"elm", no}, {"layer", e.attr.layer}, {"members", mem}};
    QJsonValue rec = cli::recordJson(doc, no);
    // "record" is added only when recordJson found one, so groups without a record have no such
    // key.
    if (!rec.isNull()) g["record"] = rec;
    groups.append(g);
  }
  root["groups"] = groups;
  root["header"] = cli::headerJson(doc);
  QJsonObject counts;
  // std::map keeps the type names sorted, so "counts" comes out in alphabetical order.
  for (const auto& [t, n] : perType) counts[qs(t)] = n;
  root["counts"] = counts;
  if (withElements) {
    QJsonArray elms;
    for (const auto& [no, e] : doc.elements()) {
      // Here the type is the raw enum number, not the name used in "counts".
      QJsonObject o{{"elm", no}, {"type", int(e.type)}, {"layer", e.attr.layer}, {"group", e.group}};
      if (e.type == cad::ElmType::String || e.type == cad::ElmType::Text) o["text"] = qs(e.text);
      cad::Box b = doc.boxOf(e);
      // A "box" is added only when the element's box is valid.
      if (b.valid()) o["box"] = QJsonArray{b.x1, b.y1, b.x2, b.y2};
      elms.append(o);
    }
    root["elements"] = elms;
  }
  if (!ua.empty()) {
    QJsonObject u;
    for (const auto& [off, type] : ua) {
      // The key is the decimal offset, so an offset given twice keeps only the value of its last
      // type.
      QString key = QString::number(off);
      // int16 values are read with GetUserAreaInt and int32 values with GetUserAreaLong; any other
      // type left in the list is "text".
      if (type == "int16") u[key] = doc.GetUserAreaInt(off);
      else if (type == "int32") u[key] = doc.GetUserAreaLong(off);
      else if (type == "double") u[key] = doc.GetUserAreaDouble(off);
      else u[key] = qs(doc.GetUserAreaStr(off));
    }
    root["ua"] = u;
  }
  // The whole object is written as indented JSON on stdout.
  std::cout << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
  return 0;
}

cli::RegisterVerb reg({"info", "FILE.FDR [--elements] [--ua OFFSET:TYPE ...]",
                       "layers, groups with their records, the drawing header, element counts and user-area values as JSON", runInfo});

}  // namespace
