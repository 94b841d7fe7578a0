Version =20
VersionRequired =20
PublishOption =1
Checksum =1176347015
Begin Report
    LayoutForPrint = NotDefault
    OrderByOn = NotDefault
    DateGrouping =1
    GrpKeepTogether =1
    Width =9700
    DatasheetFontHeight =11
    ItemSuffix =24
    RecordSource ="SELECT Orders.OrderID, Orders.OrderDate, Orders.Freight, Customers.CompanyName, "
        "Customers.Address, Customers.City, Customers.Country FROM Customers INNER JOIN Or"
        "ders ON Customers.CustomerID = Orders.CustomerID;"
    Caption ="Invoice"
    OrderBy ="[OrderID]"
    DatasheetFontName ="Calibri"
    PrtMip = Begin
        0x3804000038040000380400003804000000000000000000000000000001000000 ,
        0x010000000000000000000000a10700000100000000000000
    End
    PrtDevModeW = Begin
        0x0000000000000000000000000000000000000000000000000000000000000000 ,
        0x0000000000000000000000000000000000000000000000000000000000000000 ,
        0x01040000dc000000030000000100090000000000000000000000000000000000 ,
        0x0000000000000000000000000000000000000000000000000000000000000000 ,
        0x0000000000000000000000000000000000000000000000000000000000000000 ,
        0x0000000000000000000000000000000000000000000000000000000000000000 ,
        0x00000000000000000000000000000000000000000000000000000000
    End
    FilterOnLoad =0
    OrderByOnLoad =255
    DisplayOnSharePointSite =1
    DatasheetAlternateBackColor =15921906
    FitToScreen =1
    ThemeFontIndex =1
    Begin
        Begin Label
            BackStyle =0
            FontSize =8
            FontName ="Arial"
            ThemeFontIndex =-1
        End
        Begin Line
            BorderLineStyle =0
            Width =1701
        End
        Begin Rectangle
            BackStyle =0
            BorderLineStyle =0
            Width =850
            Height =850
        End
        Begin TextBox
            OldBorderStyle =0
            BackStyle =0
            FontSize =8
            FontName ="Arial"
            ThemeFontIndex =-1
            BorderLineStyle =0
            LabelX =-1800
        End
        Begin Subform
            BorderLineStyle =0
            Width =1701
            Height =1701
        End
        Begin PageBreak
            Width =283
        End
        Begin BreakLevel
            GroupHeader = NotDefault
            GroupFooter = NotDefault
            ControlSource ="OrderID"
        End
        Begin PageHeader
            Height =700
            Name ="PageHeaderSection"
            Begin
                Begin Label
                    Width =4000
                    Height =500
                    FontSize =20
                    FontWeight =700
                    ForeColor =8388608
                    Name ="lblInvoice"
                    Caption ="INVOICE"
                    FontName ="DejaVu Sans"
                End
                Begin Line
                    BorderWidth =2
                    Top =600
                    Width =9700
                    BorderColor =8388608
                    Name ="linHeader"
                End
            End
        End
        Begin BreakHeader
            KeepTogether = NotDefault
            ForceNewPage =1
            Height =1700
            Name ="GroupHeader0"
            Begin
                Begin TextBox
                    Left =1600
                    Top =100
                    Width =1500
                    Height =280
                    FontWeight =700
                    Name ="txtOrderID"
                    ControlSource ="OrderID"
                    Begin
                        Begin Label
                            Top =100
                            Width =1500
                            Height =280
                            Name ="lblOrder"
                            Caption ="Order No."
                        End
                    End
                End
                Begin TextBox
                    TextAlign =3
                    Left =7100
                    Top =100
                    Width =2000
                    Height =280
                    TabIndex =1
                    Name ="txtOrderDate"
                    ControlSource ="OrderDate"
                    Format ="dd\\.mm\\.yyyy"
                    Begin
                        Begin Label
                            Left =5500
                            Top =100
                            Width =1500
                            Height =280
                            Name ="lblDate"
                            Caption ="Order Date"
                        End
                    End
                End
                Begin Rectangle
                    Top =500
                    Width =4500
                    Height =1100
                    BorderColor =12632256
                    BorderWidth =1
                    Name ="boxAddress"
                End
                Begin TextBox
                    Left =100
                    Top =550
                    Width =4300
                    Height =280
                    FontWeight =700
                    TabIndex =2
                    Name ="txtCompanyName"
                    ControlSource ="CompanyName"
                End
                Begin TextBox
                    Left =100
                    Top =850
                    Width =4300
                    Height =280
                    TabIndex =3
                    Name ="txtAddress"
                    ControlSource ="Address"
                End
                Begin TextBox
                    Left =100
                    Top =1150
                    Width =4300
                    Height =280
                    TabIndex =4
                    Name ="txtCityCountry"
                    ControlSource ="=[City] & ', ' & [Country]"
                End
            End
        End
        Begin Section
            Height =2000
            Name ="Detail"
            Begin
                Begin Subform
                    Width =9700
                    Height =1800
                    BorderColor =12632256
                    Name ="subOrderLines"
                    SourceObject ="Report.rptOrderLines"
                    LinkChildFields ="OrderID"
                    LinkMasterFields ="OrderID"
                End
            End
        End
        Begin BreakFooter
            Height =500
            Name ="GroupFooter1"
            Begin
                Begin Label
                    Left =5500
                    Top =100
                    Width =1500
                    Height =280
                    Name ="lblFreight"
                    Caption ="Freight"
                End
                Begin TextBox
                    SpecialEffect =2
                    OldBorderStyle =1
                    TextAlign =3
                    Left =7100
                    Top =100
                    Width =2000
                    Height =280
                    TabIndex =5
                    Name ="txtFreight"
                    ControlSource ="Freight"
                    Format ="Currency"
                End
                Begin PageBreak
                    Top =480
                    Name ="pgbOrder"
                End
            End
        End
        Begin PageFooter
            Height =400
            Name ="PageFooterSection"
            Begin
                Begin TextBox
                    FontItalic = NotDefault
                    TextAlign =2
                    Top =50
                    Width =9700
                    Height =280
                    TabIndex =6
                    Name ="txtPage"
                    ControlSource ="=\"Page \" & [Page] & \" of \" & [Pages]"
                End
            End
        End
    End
End
CodeBehindForm
' See "Report_rptInvoice.cls"
