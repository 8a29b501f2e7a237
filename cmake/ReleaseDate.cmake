# ReleaseDate.cmake -- the release date (YYYY-MM-DD) in the other forms the package needs.

# wendrake_release_date(DATE): sets WENDRAKE_RELEASE_EPOCH (seconds since
# 1970, midnight UTC: SOURCE_DATE_EPOCH for the manual pages) and
# WENDRAKE_RELEASE_DATE_RFC2822 ("Mon, 21 Dec 2026 00:00:00 +0000": the Debian
# changelog) in the caller's scope.
function(wendrake_release_date date)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "release date ${date} is not YYYY-MM-DD")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  # Days since 1970-01-01 of a date in the proleptic Gregorian calendar, years
  # starting in March so that the leap day comes last.
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR mp "${m} + 9")
  else()
    math(EXPR mp "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400")
  math(EXPR weekday "(${days} + 4) % 7")  # 1970-01-01 was a Thursday
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} wd)
  math(EXPR mi "${m} - 1")
  list(GET months ${mi} mn)
  set(WENDRAKE_RELEASE_EPOCH ${epoch} PARENT_SCOPE)
  set(WENDRAKE_RELEASE_DATE_RFC2822 "${wd}, ${CMAKE_MATCH_3} ${mn} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
