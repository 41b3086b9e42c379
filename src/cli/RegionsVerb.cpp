// norv-cli regions DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...]: for each seed the
// closed region of lines around it (outline and area in square metres) as JSON, or null with the
// reason there is none.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/formats/CadFiles.h"
#include "cli/Verb.h"
#include "import/Region.h"
#include "import/RegionLines.h"

namespace {

bool parseNumber(std::string_view s, double& v) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool parseSeed(const std::string& s, cad::Point2& p) {
  size_t comma = s.find(',');
  if (comma == std::string::npos) return false;
  return parseNumber(std::string_view(s).substr(0, comma), p.x) &&
         parseNumber(std::string_view(s).substr(comma + 1), p.y);
}

std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// JSON string of plain text (the reasons and layer names; UTF-8 passes through).
std::string jsonText(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += char(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      o += buf;
    } else {
      o += char(c);
    }
  }
  return o + "\"";
}

int runRegions(const std::vector<std::string>& args) {
  std::string path;
  std::vector<cad::Point2> seeds;
  std::vector<std::string> layers;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || a == "--layer") {
      if (i + 1 >= args.size()) return cli::fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--layer") {
        layers.push_back(v);
        continue;
      }
      cad::Point2 p;
      if (!parseSeed(v, p)) return cli::fail("--seed wants X,Y in drawing units, not \"" + v + "\"");
      seeds.push_back(p);
    } else if (!a.empty() && a[0] == '-') {
      return cli::fail("unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return cli::fail("one drawing only");
    }
  }
  if (path.empty() || seeds.empty())
    return cli::fail("usage: regions DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...]");

  cad::Document doc;
  if (cad::hasExtension(path, {".fdr"})) {
    if (!doc.LoadFile(path)) return cli::fail("cannot read " + path + ": " + doc.lastError());
  } else {
    cad::formats::CadFiles files(doc);
    if (!files.LoadCadFile(path)) return cli::fail(files.lastError());
  }

  std::vector<std::string> unknown;
  cad::CadControl scratch;
  import::RegionLinesInfo info = import::Region_LoadLines(doc, layers, scratch, &unknown);
  if (!unknown.empty()) {
    std::string names;
    for (const auto& n : unknown) names += (names.empty() ? "" : ", ") + n;
    return cli::fail(path + " has no layer " + names);
  }

  std::cout << "{\"lines\": " << info.lines << ", \"regions\": [";
  for (size_t i = 0; i < seeds.size(); ++i) {
    const cad::Point2& s = seeds[i];
    import::RegionResult r = import::Region_Find(scratch, s.x, s.y);
    std::cout << (i ? "," : "") << "\n  {\"seed\": [" << num(s.x) << ", " << num(s.y) << "], ";
    if (!r.ok) {
      std::cout << "\"outline\": null, \"area\": null, \"reason\": " << jsonText(r.reason) << "}";
      continue;
    }
    std::cout << "\"outline\": [";
    for (size_t k = 0; k < r.outline.size(); ++k)
      std::cout << (k ? ", " : "") << "[" << num(r.outline[k].x) << ", " << num(r.outline[k].y) << "]";
    // Drawing units are millimetres.
    std::cout << "], \"area\": " << num(r.area / 1e6) << "}";
  }
  std::cout << "\n]}\n";
  return std::cout.good() ? 0 : cli::fail("cannot write the result");
}

cli::RegisterVerb reg({"regions", "DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...]",
                       "the closed region of lines around each seed point of any readable drawing, with "
                       "its area in square metres, as JSON",
                       runRegions});

}  // namespace
