target_sources(orvanta_ui PRIVATE
  ui/AmountInput.cpp ui/AmountInput.h
  ui/DateEdit.cpp ui/DateEdit.h
  ui/Fields.cpp ui/Fields.h
  ui/Grid.cpp ui/Grid.h
  ui/MaskedEdit.cpp ui/MaskedEdit.h
  ui/MultiCombo.cpp ui/MultiCombo.h
  ui/ValidateOnLeave.cpp ui/ValidateOnLeave.h
)
