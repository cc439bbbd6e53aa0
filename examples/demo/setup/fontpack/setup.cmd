@echo off
rem Demo setup for Kestrova Font Pack on Windows. It installs nothing: it says what a real setup would do.
echo Kestrova Font Pack would be installed now. This demo disc installs nothing.
pause
