Version =20
VersionRequired =20
Begin Report
    Width =9000
    Caption ="Tiny"
    Begin
        Begin Label
            FontName ="Arial"
        End
    End
    Begin Section
        Height =300
        Name ="Detail"
        Begin
            Begin TextBox
                Name ="txt"
                ControlSource ="=[A] & \"x\""
            End
        End
    End
End
