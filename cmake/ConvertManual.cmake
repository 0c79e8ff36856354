# cmake -DSOFFICE=... -DPROFILE=... -DSOURCE=... -DOUTDIR=... -DOUTPUT=... -P ConvertManual.cmake
# Converts one manual to PDF. LibreOffice sometimes aborts while it sets up a fresh profile, and it
# reports success even when it wrote nothing: the old file is removed first, the conversion is tried
# a second time when no file came, and the build fails only when neither attempt wrote one.
file(REMOVE ${OUTPUT})
foreach(attempt 1 2)
    execute_process(COMMAND ${SOFFICE} -env:UserInstallation=file://${PROFILE} --headless --norestore
                            --convert-to pdf:writer_web_pdf_Export --outdir ${OUTDIR} ${SOURCE}
                    RESULT_VARIABLE result)
    if(EXISTS ${OUTPUT})
        return()
    endif()
    message(WARNING "LibreOffice wrote no ${OUTPUT} (attempt ${attempt}, result ${result})")
endforeach()
message(FATAL_ERROR "LibreOffice could not convert ${SOURCE}")
