// Generates a synthetic corpus of report layouts for the conversion benchmark.
//
//   converter_corpus <folder> <count> <picture>
//
// Writes <folder>/rptSub.lyt (a small report the others embed as subreport),
// <count> layouts rpt00001.lyt ... and <folder>/reports.txt listing them all,
// with CR LF line ends. Each layout is typical of a real report: five
// sections, two groups, forty controls of every kind, a three-table join, a
// filter and a sort order, against the example database (examples/).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void control(std::ostringstream& out, const char* kind, const std::string& name, int left, int top,
             int width, int height, const std::string& extra) {
  out << "        Begin " << kind << " " << name << "\r\n"
      << "            Left = " << left << "\r\n            Top = " << top << "\r\n"
      << "            Width = " << width << "\r\n            Height = " << height << "\r\n"
      << extra << "        End\r\n";
}

std::string prop(const char* name, const std::string& value) {
  return std::string("            ") + name + " = " + value + "\r\n";
}

std::string subreportLayout() {
  std::ostringstream out;
  out << "Version = 20\r\nBegin Report rptSub\r\n"
      << "    RecordSource = \"SELECT OD.OrderID, Products.ProductName, OD.Quantity FROM [Order Details] AS OD "
         "INNER JOIN Products ON OD.ProductID = Products.ProductID\"\r\n"
      << "    DataSource = \"ODBC:Northwind\"\r\n"
      << "    Begin Section ReportDetail\r\n        Height = 300\r\n";
  control(out, "TextBox", "txtProduct", 0, 0, 3000, 280, prop("ControlSource", "\"ProductName\""));
  control(out, "TextBox", "txtQuantity", 3100, 0, 900, 280, prop("ControlSource", "\"Quantity\""));
  out << "    End\r\nEnd\r\n";
  return out.str();
}

std::string reportLayout(int index, const std::string& picture) {
  std::ostringstream out;
  char name[32];
  std::snprintf(name, sizeof name, "rpt%05d", index);
  out << "Version = 20\r\nBegin Report " << name << "\r\n"
      << "    RecordSource = \"SELECT Orders.OrderID, Orders.OrderDate, Orders.Freight, Customers.CompanyName, "
         "Customers.City, Employees.LastName FROM (Customers INNER JOIN Orders ON Customers.CustomerID = "
         "Orders.CustomerID) LEFT JOIN Employees ON Orders.EmployeeID = Employees.EmployeeID\"\r\n"
      << "    DataSource = \"ODBC:Northwind\"\r\n    PaperOrientation = \"Landscape\"\r\n"
      << "    LeftMargin = 720\r\n    TopMargin = 720\r\n    RightMargin = 720\r\n    BottomMargin = 720\r\n"
      << "    RecordFilter = \"[Freight] > 10 And [City] <> 'Paris'\"\r\n"
      << "    RecordSortFields = \"CompanyName,OrderDate DESC\"\r\n"
      << "    Begin Group GroupLevel1\r\n        Field = \"CompanyName\"\r\n    End\r\n"
      << "    Begin Group GroupLevel2\r\n        Field = \"OrderDate\"\r\n        Order = \"Descending\"\r\n    End\r\n";
  const char* sections[] = {"ReportHeader", "PageHeader", "GroupLevelHeader1", "GroupLevelHeader2",
                            "ReportDetail"};
  int n = 0;
  for (const char* section : sections) {
    out << "    Begin Section " << section << "\r\n        Height = 1800\r\n"
        << "        KeepTogether = -1\r\n";
    // Eight controls a section: 40 in all, every kind.
    for (int k = 0; k < 8; ++k, ++n) {
      const int left = 100 + (k % 4) * 2400, top = 100 + (k / 4) * 800;
      const std::string id = std::to_string(n);
      switch (n % 10) {
        case 0: case 1: case 2:
          control(out, "TextBox", "txtField" + id, left, top, 2200, 300,
                  prop("ControlSource", n % 10 == 2 ? "\"=[Freight]*1.2\"" : (n % 10 ? "\"City\"" : "\"CompanyName\"")) +
                      prop("FontBold", "-1") + prop("FontWeight", "700") + prop("BorderStyle", "1") + prop("TextAlign", "2"));
          break;
        case 3: case 4:
          control(out, "Label", "lblCaption" + id, left, top, 2200, 300,
                  prop("Caption", "\"Caption " + id + "\"") + prop("ForeColor", "8388608") +
                      prop("SpecialEffect", "1"));
          break;
        case 5:
          control(out, "Line", "linRule" + id, left, top, 2200, 0, prop("BorderStyle", "1") + prop("BorderWidth", "2"));
          break;
        case 6:
          control(out, "Rectangle", "boxFrame" + id, left, top, 2200, 600,
                  prop("BorderStyle", "1") + prop("BorderWidth", "3") + prop("BackStyle", "1") +
                      prop("BackColor", "15790320"));
          break;
        case 7:
          control(out, "Image", "imgLogo" + id, left, top, 1200, 600,
                  prop("Picture", "\"" + picture + "\"") + prop("ImageWidth", "1200") +
                      prop("ImageHeight", "1200") + prop("SizeMode", "3"));
          break;
        case 8:
          control(out, "SubReport", "subLines" + id, left, top, 2200, 600,
                  prop("SourceObject", "\"Report.rptSub\"") + prop("LinkMasterFields", "\"OrderID\"") +
                      prop("LinkChildFields", "\"OrderID\"") + prop("CanGrow", "-1"));
          break;
        default:
          control(out, "PageBreak", "pgbBreak" + id, left, top, 0, 0, "");
          break;
      }
    }
    out << "    End\r\n";
  }
  out << "End\r\n";
  return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> <count> <picture>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  const std::string picture = argv[3];
  if (count < 1) {
    std::fprintf(stderr, "count must be a positive number\n");
    return 2;
  }
  std::ostringstream list;
  if (!writeFile(folder + "/rptSub.lyt", subreportLayout())) {
    std::fprintf(stderr, "cannot write to %s\n", folder.c_str());
    return 1;
  }
  list << folder << "/rptSub.lyt\r\n";
  for (int i = 1; i <= count; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "/rpt%05d.lyt", i);
    if (!writeFile(folder + file, reportLayout(i, picture))) return 1;
    list << folder << file << "\r\n";
  }
  return writeFile(folder + "/reports.txt", list.str()) ? 0 : 1;
}
