# Doubles every backslash between ``` fences, so that a literal block shows exactly what
# its source holds: scdoc takes a lone backslash as an escape and drops it.
/^```/,/^```/s/\\/\\\\/g
