Version =20
VersionRequired =20
Checksum =-1794622186
Begin Report
    LayoutForPrint = NotDefault
    DividingLines = NotDefault
    DateGrouping =1
    GrpKeepTogether =1
    Width =7620
    DatasheetFontHeight =11
    ItemSuffix =12
    RecordSource ="SELECT OD.OrderID, Products.ProductName, OD.Quantity, OD.UnitPrice, OD.Discoun"
        "t FROM [Order Details] AS OD INNER JOIN Products ON OD.ProductID = Products.Produ"
        "ctID;"
    Caption ="Order Lines"
    DatasheetFontName ="Calibri"
    PrtMip = Begin
        0xd0020000d0020000d0020000d002000000000000000000000000000001000000 ,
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
    ShowPageMargins =0
    DisplayOnSharePointSite =1
    DatasheetAlternateBackColor =15921906
    DatasheetGridlinesColor12 =0
    FitToScreen =1
    DatasheetBackThemeColorIndex =1
    BorderThemeColorIndex =3
    ThemeFontIndex =1
    ForeThemeColorIndex =0
    AlternateBackThemeColorIndex =1
    AlternateBackShade =95.0
    Begin
        Begin Label
            BackStyle =0
            FontSize =8
            FontName ="Arial"
            ThemeFontIndex =-1
            BorderThemeColorIndex =0
            BorderTint =50.0
            ForeThemeColorIndex =0
            ForeTint =75.0
            GridlineThemeColorIndex =1
            GridlineShade =65.0
        End
        Begin TextBox
            OldBorderStyle =0
            BackStyle =0
            FontSize =8
            FontName ="Arial"
            ThemeFontIndex =-1
            BorderLineStyle =0
            LabelX =-1800
            GridlineThemeColorIndex =1
            GridlineShade =65.0
        End
        Begin BreakLevel
            ControlSource ="ProductName"
        End
        Begin PageHeader
            Height =300
            Name ="PageHeaderSection"
            AutoHeight =1
            AlternateBackThemeColorIndex =1
            AlternateBackShade =95.0
            BackThemeColorIndex =1
            Begin
                Begin Label
                    Width =3000
                    Height =280
                    FontWeight =700
                    Name ="lblProduct"
                    Caption ="Product"
                    GroupTable =1
                    LayoutCachedWidth =3000
                    LayoutCachedHeight =280
                End
                Begin Label
                    TextAlign =3
                    Left =3100
                    Width =900
                    Height =280
                    FontWeight =700
                    Name ="lblQuantity"
                    Caption ="Qty"
                    LayoutCachedLeft =3100
                    LayoutCachedWidth =4000
                    LayoutCachedHeight =280
                End
                Begin Label
                    TextAlign =3
                    Left =4100
                    Width =1200
                    Height =280
                    FontWeight =700
                    Name ="lblUnitPrice"
                    Caption ="Unit Price"
                    LayoutCachedLeft =4100
                    LayoutCachedWidth =5300
                    LayoutCachedHeight =280
                End
                Begin Label
                    TextAlign =3
                    Left =5400
                    Width =1400
                    Height =280
                    FontWeight =700
                    Name ="lblLineTotal"
                    Caption ="Line Total"
                    LayoutCachedLeft =5400
                    LayoutCachedWidth =6800
                    LayoutCachedHeight =280
                End
            End
        End
        Begin Section
            Height =280
            Name ="Detail"
            AutoHeight =1
            AlternateBackColor =15921906
            BackThemeColorIndex =1
            Begin
                Begin TextBox
                    IMESentenceMode =3
                    Width =3000
                    Height =260
                    Name ="txtProductName"
                    ControlSource ="ProductName"
                    GridlineThemeColorIndex =1
                    GridlineShade =65.0

                    LayoutCachedWidth =3000
                    LayoutCachedHeight =260
                End
                Begin TextBox
                    TextAlign =3
                    IMESentenceMode =3
                    Left =3100
                    Width =900
                    Height =260
                    TabIndex =1
                    Name ="txtQuantity"
                    ControlSource ="Quantity"
                    LayoutCachedLeft =3100
                    LayoutCachedWidth =4000
                    LayoutCachedHeight =260
                End
                Begin TextBox
                    TextAlign =3
                    IMESentenceMode =3
                    Left =4100
                    Width =1200
                    Height =260
                    TabIndex =2
                    Name ="txtUnitPrice"
                    ControlSource ="UnitPrice"
                    Format ="$#,##0.00;($#,##0.00)"
                    LayoutCachedLeft =4100
                    LayoutCachedWidth =5300
                    LayoutCachedHeight =260
                End
                Begin TextBox
                    TextAlign =3
                    IMESentenceMode =3
                    Left =5400
                    Width =1400
                    Height =260
                    TabIndex =3
                    Name ="txtLineTotal"
                    ControlSource ="=[Quantity]*[UnitPrice]*(1-[Discount])"
                    LayoutCachedLeft =5400
                    LayoutCachedWidth =6800
                    LayoutCachedHeight =260
                End
                Begin TextBox
                    Visible = NotDefault
                    IMESentenceMode =3
                    Left =7000
                    Width =600
                    Height =260
                    TabIndex =4
                    Name ="txtOrderID"
                    ControlSource ="OrderID"
                    LayoutCachedLeft =7000
                    LayoutCachedWidth =7600
                    LayoutCachedHeight =260
                End
            End
        End
    End
End
CodeBehindForm
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Compare Database
Option Explicit
