-- The sample database of the example conversion: a small Northwind-style
-- order database. scripts/run-example.sh builds it with sqlite3.
PRAGMA foreign_keys = ON;

CREATE TABLE Categories (
  CategoryID   INTEGER PRIMARY KEY,
  CategoryName TEXT NOT NULL,
  Description  TEXT
);

CREATE TABLE Customers (
  CustomerID   TEXT PRIMARY KEY,
  CompanyName  TEXT NOT NULL,
  ContactName  TEXT,
  Address      TEXT,
  City         TEXT,
  PostalCode   TEXT,
  Country      TEXT,
  Phone        TEXT
);

CREATE TABLE Employees (
  EmployeeID INTEGER PRIMARY KEY,
  LastName   TEXT NOT NULL,
  FirstName  TEXT NOT NULL,
  Title      TEXT,
  HireDate   DATE
);

CREATE TABLE Products (
  ProductID       INTEGER PRIMARY KEY,
  ProductName     TEXT NOT NULL,
  CategoryID      INTEGER REFERENCES Categories (CategoryID),
  QuantityPerUnit TEXT,
  UnitPrice       NUMERIC,
  UnitsInStock    INTEGER,
  Discontinued    INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Orders (
  OrderID     INTEGER PRIMARY KEY,
  CustomerID  TEXT REFERENCES Customers (CustomerID),
  EmployeeID  INTEGER REFERENCES Employees (EmployeeID),
  OrderDate   DATE,
  ShippedDate DATETIME,
  Freight     NUMERIC,
  ShipCountry TEXT
);

CREATE TABLE "Order Details" (
  OrderID   INTEGER REFERENCES Orders (OrderID),
  ProductID INTEGER REFERENCES Products (ProductID),
  UnitPrice NUMERIC NOT NULL,
  Quantity  INTEGER NOT NULL,
  Discount  REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (OrderID, ProductID)
);

INSERT INTO Categories VALUES
  (1, 'Beverages', 'Soft drinks, coffees, teas, beers, and ales'),
  (2, 'Condiments', 'Sweet and savory sauces, relishes, spreads, and seasonings'),
  (3, 'Confections', 'Desserts, candies, and sweet breads'),
  (4, 'Dairy Products', 'Cheeses');

INSERT INTO Customers VALUES
  ('ALFKI', 'Alfreds Futterkiste', 'Maria Anders', 'Obere Str. 57', 'Berlin', '12209', 'Germany', '030-0074321'),
  ('ANATR', 'Ana Trujillo Emparedados y helados', 'Ana Trujillo', 'Avda. de la Constitución 2222', 'México D.F.', '05021', 'Mexico', '(5) 555-4729'),
  ('BONAP', 'Bon app''', 'Laurence Lebihan', '12, rue des Bouchers', 'Marseille', '13008', 'France', '91.24.45.40'),
  ('QUICK', 'QUICK-Stop', 'Horst Kloss', 'Taucherstraße 10', 'Cunewalde', '01307', 'Germany', '0372-035188');

INSERT INTO Employees VALUES
  (1, 'Davolio', 'Nancy', 'Sales Representative', '1992-05-01'),
  (2, 'Fuller', 'Andrew', 'Vice President, Sales', '1992-08-14');

INSERT INTO Products VALUES
  (1, 'Chai', 1, '10 boxes x 20 bags', 18.00, 39, 0),
  (2, 'Chang', 1, '24 - 12 oz bottles', 19.00, 17, 0),
  (3, 'Aniseed Syrup', 2, '12 - 550 ml bottles', 10.00, 13, 0),
  (4, 'Chef Anton''s Cajun Seasoning', 2, '48 - 6 oz jars', 22.00, 53, 0),
  (5, 'Pavlova', 3, '32 - 500 g boxes', 17.45, 29, 0),
  (6, 'Gorgonzola Telino', 4, '12 - 100 g pkgs', 12.50, 0, 1);

INSERT INTO Orders VALUES
  (10248, 'QUICK', 1, '1996-07-04', '1996-07-16 00:00:00', 32.38, 'Germany'),
  (10249, 'ALFKI', 2, '1996-07-05', '1996-07-10 14:30:00', 11.61, 'Germany'),
  (10250, 'BONAP', 1, '1996-07-08', '1996-07-12 09:00:00', 65.83, 'France'),
  (10251, 'ANATR', 2, '1996-07-08', NULL, 41.34, 'Mexico');

INSERT INTO "Order Details" VALUES
  (10248, 1, 14.40, 12, 0), (10248, 3, 8.00, 10, 0),
  (10249, 5, 13.90, 9, 0), (10249, 2, 15.20, 40, 0.05),
  (10250, 4, 17.60, 10, 0), (10250, 6, 10.00, 35, 0.15),
  (10251, 1, 14.40, 6, 0.05);
